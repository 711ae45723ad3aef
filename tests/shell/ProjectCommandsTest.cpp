/*
 * Exercises the frame's commands for listing, creating, opening and copying projects and for
 * moving the data store. Each test builds a ShellFixture first, because it points the profile at a
 * temporary store, and then a frame wired to a recording document and scripted dialogs. A command
 * takes its answer from the dialogs and passes the name and store folder to the document, whose
 * call log is compared. The frame double also records refresh hints, which show whether the window
 * was told to update.
 */
#include "ShellFixture.h"

#include "platform/RegistryProfile.h"
#include "shell/CTarnwickFrame.h"

#include <gtest/gtest.h>

namespace {

class RefreshFrame final : public CTarnwickFrame
{
public:
    int OnRefreshHint(int hint) override
    {
        hints.push_back(hint);
        return 1;
    }
    std::vector<int> hints;
};

// The frame is given plain pointers to the two doubles. They are declared before it, so they are
// built earlier and destroyed later, and the pointers stay valid for the whole life of the frame.
struct FrameWithDocument
{
    FrameWithDocument()
    {
        frame.SetActiveDocument(&document);
        frame.SetProjectDialogs(&dialogs);
    }
    FakeProjectDocument document;
    ScriptedProjectDialogs dialogs;
    RefreshFrame frame;
};

} // namespace

// A folder counts as a project when it holds a regular file with the folder's own name and the
// project extension in either case. Of the six folders directly in the store, "empty" has no file,
// "other" has a file of another name, "dir" has a folder in the file's place and "Shop" is already
// open, which leaves two.
TEST(ProjectCommands, ListsProjectsWithAProjectFileOfTheirOwnName)
{
    ShellFixture f;
    f.makeProject(QStringLiteral("alpha"), QStringLiteral("alpha.Kvsa"));
    f.makeProject(QStringLiteral("Beta"), QStringLiteral("Beta.KVSA")); // extension case
    f.makeProject(QStringLiteral("empty"), QString());
    f.makeProject(QStringLiteral("other"), QStringLiteral("another.Kvsa"));
    f.makeProject(QStringLiteral("Shop"), QStringLiteral("Shop.Kvsa")); // the open one
    f.makeProject(QStringLiteral("dir"), QString());
    f.makeProject(QStringLiteral("dir/dir.Kvsa"), QString()); // a folder, not a file
    FrameWithDocument w;
    // The title differs from the folder "Shop" in case and carries the extension, so the open
    // project has to be recognised despite both.
    w.document.titleText = QStringLiteral("shop.Kvsa");
    QStringList list;
    EXPECT_EQ(w.frame.ListProjects(list), 2);
    // The order ignores case: a plain character sort would put "Beta" before "alpha".
    EXPECT_EQ(list, (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
}

TEST(ProjectCommands, NothingWithoutADocument)
{
    ShellFixture f;
    f.makeProject(QStringLiteral("alpha"), QStringLiteral("alpha.Kvsa"));
    ScriptedProjectDialogs dialogs;
    RefreshFrame frame;
    frame.SetProjectDialogs(&dialogs);
    // Starts with an entry so that the test can tell a cleared list from one left as it was.
    QStringList list{QStringLiteral("stale")};
    EXPECT_EQ(frame.ListProjects(list), 0);
    EXPECT_TRUE(list.isEmpty());
    frame.OnNewProject();
    frame.OnOpenProject();
    EXPECT_FALSE(frame.SaveProjectAs());
    // Without a document the commands must stop before a dialog comes up, not after the user has
    // picked a name.
    EXPECT_TRUE(dialogs.shownLists.empty());
}

TEST(ProjectCommands, NewAndSaveAsHandTheNameToTheDocument)
{
    ShellFixture f;
    f.makeProject(QStringLiteral("alpha"), QStringLiteral("alpha.Kvsa"));
    FrameWithDocument w;
    // One entry is used for each dialog, in call order; std::nullopt plays a cancelled dialog. The
    // four entries match the four commands below.
    w.dialogs.names = {QStringLiteral("fresh"), std::nullopt, QStringLiteral("copy"), std::nullopt};
    w.frame.OnNewProject();
    w.frame.OnNewProject(); // cancelled
    EXPECT_TRUE(w.frame.SaveProjectAs());
    EXPECT_FALSE(w.frame.SaveProjectAs()); // cancelled
    EXPECT_EQ(w.document.calls, (QStringList{QStringLiteral("new fresh ") + f.dataStore(),
                                             QStringLiteral("saveas copy ") + f.dataStore()}));
    // Two commands went through and two were cancelled, so two hints are expected in total.
    EXPECT_EQ(w.frame.hints, (std::vector<int>{-1, -1}));
    // The cancelled commands showed their dialogs as well, hence four lists for two document
    // calls.
    ASSERT_EQ(w.dialogs.shownLists.size(), 4u);
    EXPECT_EQ(w.dialogs.shownLists[0], QStringList{QStringLiteral("alpha")});
}

TEST(ProjectCommands, NewProjectTheDocumentDidNotMakeLeavesTheWindowAlone)
{
    ShellFixture f;
    FrameWithDocument w;
    w.document.makesNewProject = false;
    w.dialogs.names = {QStringLiteral("fresh")};
    // Taken before the command, as the value the title must still have afterwards.
    const QString title = w.frame.windowTitle();
    w.frame.OnNewProject();
    // The document is still asked; its false result is what holds back the hint and the title
    // change.
    EXPECT_EQ(w.document.calls, QStringList{QStringLiteral("new fresh ") + f.dataStore()});
    EXPECT_TRUE(w.frame.hints.empty());
    EXPECT_EQ(w.frame.windowTitle(), title);
}

TEST(ProjectCommands, OpenTakesTheSelectedProjectOnly)
{
    ShellFixture f;
    f.makeProject(QStringLiteral("alpha"), QStringLiteral("alpha.Kvsa"));
    f.makeProject(QStringLiteral("beta"), QStringLiteral("beta.Kvsa"));
    FrameWithDocument w;
    // With the list alpha, beta, index 1 is beta, -1 means nothing selected, 2 is one past the end
    // and std::nullopt is a cancelled dialog. Just the first of the four runs may reach the
    // document.
    w.dialogs.indexes = {1, -1, 2, std::nullopt};
    for (int i = 0; i < 4; ++i)
        w.frame.OnOpenProject();
    EXPECT_EQ(w.document.calls, QStringList{QStringLiteral("open beta ") + f.dataStore()});
}

// The setting changes after a Yes followed by a folder that differs from the current one. The
// fixture's store is the current folder, so "store" and "store/" both count as no change and bring
// up no message.
TEST(ProjectCommands, SetDataStorePath)
{
    const struct
    {
        const char* name;
        MessageAnswer answer;
        const char* chosen; // relative to the data root; "" = cancelled
        bool expectMessage;
        bool expectChanged;
    } cases[] = {
        {"No", MessageAnswer::No, "elsewhere", false, false},
        {"folder choice cancelled", MessageAnswer::Yes, "", false, false},
        {"same folder", MessageAnswer::Yes, "store", false, false},
        {"same folder with slash", MessageAnswer::Yes, "store/", false, false},
        {"new folder", MessageAnswer::Yes, "elsewhere", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f;
        FrameWithDocument w;
        w.dialogs.dataStoreAnswer = c.answer;
        const QString chosen = QString::fromLatin1(c.chosen);
        // Queued for the No case as well: if the command went on to the folder dialog after a No,
        // it would pick up "elsewhere" and the checks below would fail.
        f.ui.fileDialogs.answers.push_back(chosen.isEmpty() ? QString()
                                                            : f.dataRoot.filePath(chosen));
        w.frame.OnSetDataStorePath();
        ASSERT_EQ(w.dialogs.questions.size(), 1);
        EXPECT_EQ(f.ui.prompter.messages.size(), c.expectMessage ? 1u : 0u);
        if (c.expectMessage) {
            EXPECT_EQ(f.ui.prompter.messages[0].text,
                      QStringLiteral("The new directory will be used for all\nfuture projects."
                                     "\n\nThis will not affect the existing projects."));
        }
        const QString stored =
            GetProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"));
        EXPECT_EQ(stored == f.dataRoot.filePath(QStringLiteral("elsewhere")), c.expectChanged);
    }
}

TEST(ProjectCommands, DataStorePathIsEscapedInTheQuestion)
{
    ShellFixture f;
    // The folder name holds markup characters and an ampersand, so both kinds of escaping are
    // covered. The path goes straight into the profile and no such folder has to exist.
    const QString odd = f.dataRoot.filePath(QStringLiteral("<b>a&b</b>"));
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), odd);
    FrameWithDocument w;
    w.frame.OnSetDataStorePath();
    ASSERT_EQ(w.dialogs.questions.size(), 1);
    const QString& question = w.dialogs.questions[0];
    EXPECT_TRUE(question.contains(QStringLiteral("&lt;b&gt;a&amp;b&lt;/b&gt;")));
    EXPECT_FALSE(question.contains(QStringLiteral("<b>a&b")));
}
