/*
 * Drives the file and folder choosers and the clipboard helpers without a real user interface.
 * Fake services are installed through UiServices, so a chooser's request reaches a scripted
 * dialog, whose answer flows back into the profile, the disk and the caller's string. The tests
 * then compare all of these, including what stays untouched after a cancel. Start folders depend
 * on the stored profile values and the data-folder override, so both are set up per fixture or per
 * case.
 */
#include "foundation/ClipboardText.h"
#include "foundation/FileChoosers.h"

#include "ScopedEnv.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

/// File dialogs that record where each one started and answer from a script.
class RecordingDialogs final : public FileDialogs
{
public:
    // One dialog request as the chooser made it. Fields that a kind of dialog does not take stay
    // empty.
    struct Shown
    {
        QString kind;
        QString caption;
        QString folder;
        QString filter;
        QString defaultSuffix;
    };

    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override
    {
        return next({QStringLiteral("open"), caption, folder, filter, QString()});
    }
    // The start path is recorded in the folder field, so tests compare the start of a save and an
    // open dialog in the same way.
    QString saveFileName(const QString& caption, const QString& path, const QString& filter,
                         const QString& defaultSuffix) override
    {
        return next({QStringLiteral("save"), caption, path, filter, defaultSuffix});
    }
    QString existingFolder(const QString& caption, const QString& folder) override
    {
        return next({QStringLiteral("folder"), caption, folder, QString(), QString()});
    }

    std::vector<Shown> shown;
    // Used up from the front, one per dialog, so the order must match the order of the calls under
    // test.
    std::deque<QString> answers;

private:
    QString next(const Shown& s)
    {
        shown.push_back(s);
        // An exhausted script gives an empty string, which the choosers take for a cancelled
        // dialog. Tests that set no answers rely on this.
        if (answers.empty())
            return QString();
        const QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FileChoosersTest : public ::testing::Test
{
protected:
    FileChoosersTest()
    {
        // Places the documents and data folders under root, which makes the start folders
        // predictable.
        env.set("KESTRAVA_DATA_DIR", root.path().toLocal8Bit());
        UiServices::Set set;
        // The set holds pointers to members of this fixture. The destructor body puts the earlier
        // set back before those members are destroyed.
        set.fileDialogs = &dialogs;
        set.prompter = &prompter;
        m_before = UiServices::install(set);
    }
    ~FileChoosersTest() override { UiServices::install(m_before); }

    QString path(const QString& relative) const { return root.path() + relative; }
    // The last used path is kept per extension, written without its dot.
    static QString filePath(const QString& extension)
    {
        return GetProfileString(QStringLiteral("File Path"), extension);
    }

    TempProfile profile;
    QTemporaryDir root;
    ScopedEnv env;
    RecordingDialogs dialogs;
    RecordingPrompter prompter;

private:
    UiServices::Set m_before;
};

TEST(FileChoosers, TurnsClassicFiltersIntoQtFilters)
{
    EXPECT_EQ(QtFileFilter(QString::fromUtf16(kTextFileFilter)),
              QStringLiteral("Text Files (*.txt);;All Files (*)"));
    EXPECT_EQ(QtFileFilter(QString::fromUtf16(kCsvFileFilter)),
              QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    // Labels and patterns alternate between single bars, and a double bar ends the list. In the Qt
    // form the patterns stand inside the label's parentheses, parted by spaces instead of
    // semicolons.
    EXPECT_EQ(QtFileFilter(QStringLiteral("Lists (*.txt;*.csv)|*.txt;*.csv||")),
              QStringLiteral("Lists (*.txt *.csv)"));
}

TEST_F(FileChoosersTest, RemembersTheFolderOfTheChosenFilePerExtension)
{
    // The second, empty answer cancels the open dialog further down.
    dialogs.answers = {path(QStringLiteral("/Reports/list.csv")), QString()};
    QString chosen;
    ASSERT_TRUE(AskSaveCsvFileName(chosen));
    EXPECT_EQ(chosen, path(QStringLiteral("/Reports/list.csv")));
    // The folder is stored with a wildcard in place of the chosen name, and only under the
    // extension that was used.
    EXPECT_EQ(filePath(QStringLiteral("csv")), path(QStringLiteral("/Reports/*.csv")));
    EXPECT_EQ(filePath(QStringLiteral("txt")), QString());

    EXPECT_FALSE(AskOpenCsvFileName(chosen));
    ASSERT_EQ(dialogs.shown.size(), 2U);
    // The first dialog starts in the documents folder, the next where the last ended.
    EXPECT_EQ(dialogs.shown[0].folder, path(QStringLiteral("/Documents/")));
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("Save File Name"));
    EXPECT_EQ(dialogs.shown[0].defaultSuffix, QStringLiteral("csv"));
    EXPECT_EQ(dialogs.shown[1].folder, path(QStringLiteral("/Reports/")));
    EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs.shown[1].caption, QString());
    EXPECT_EQ(dialogs.shown[1].filter, QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    // The cancelled dialog has not cleared the earlier choice.
    EXPECT_EQ(chosen, path(QStringLiteral("/Reports/list.csv")));
}

TEST_F(FileChoosersTest, CancelChangesNothing)
{
    // No answers are scripted, so every dialog in this test is cancelled.
    QString chosen = QStringLiteral("unchanged");
    EXPECT_FALSE(AskOpenTextFileName(chosen, QStringLiteral("Import")));
    EXPECT_EQ(chosen, QStringLiteral("unchanged"));
    EXPECT_EQ(filePath(QStringLiteral("txt")), QString());
    EXPECT_EQ(dialogs.shown.at(0).caption, QStringLiteral("Import"));

    QString text = QStringLiteral("unchanged");
    EXPECT_EQ(OpenTextFile(QStringLiteral("Import"), text), 0);
    EXPECT_EQ(text, QStringLiteral("unchanged"));
    EXPECT_FALSE(SaveTextAs(QStringLiteral("x")));
}

TEST_F(FileChoosersTest, SavesAndOpensTextThroughTheDialogs)
{
    QDir().mkpath(path(QStringLiteral("/out")));
    const QString file = path(QStringLiteral("/out/list.txt"));
    // One answer each for the text save, the open and the failing CSV save. The folder of the last
    // one is not created, so the write must fail.
    dialogs.answers = {file, file, path(QStringLiteral("/nowhere/list.csv"))};
    ASSERT_TRUE(SaveTextAs(QStringLiteral("a\nb")));
    QString text;
    // The line feed comes back as CR LF, so the three characters saved count as four.
    EXPECT_EQ(OpenTextFile(QStringLiteral("Open"), text), 4);
    EXPECT_EQ(text, QStringLiteral("a\r\nb"));
    EXPECT_TRUE(prompter.messages.empty());
    // A file that cannot be written is reported, not taken for saved.
    EXPECT_FALSE(SaveCsvAs(QStringLiteral("x")));
    ASSERT_EQ(prompter.messages.size(), 1U);
    EXPECT_EQ(prompter.messages.front().text,
              QStringLiteral("Error saving file.\n\n%1 could not be written.")
                  .arg(path(QStringLiteral("/nowhere/list.csv"))));
}

TEST(FileChoosers, SaveDialogsGiveABareNameTheirExtension)
{
    struct Case
    {
        const char* name;
        QString typed;
        std::function<bool()> save;
        QString written;
    };
    // The first three names have no extension and gain the one of their dialog. The last already
    // has ".txt" and keeps it, even though it goes through the CSV dialog.
    const Case cases[] = {
        {"csv", QStringLiteral("export5"), [] { return SaveCsvAs(QStringLiteral("a,b")); },
         QStringLiteral("export5.csv")},
        {"text", QStringLiteral("names"), [] { return SaveTextAs(QStringLiteral("a.com")); },
         QStringLiteral("names.txt")},
        {"xml", QStringLiteral("whois"),
         [] { return SaveXmlAs(QStringLiteral("<x/>"), QStringLiteral("Save raw whois data to")); },
         QStringLiteral("whois.xml")},
        {"own extension", QStringLiteral("export5.txt"),
         [] { return SaveCsvAs(QStringLiteral("a,b")); }, QStringLiteral("export5.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so neither a remembered folder nor a leftover file carries over
        // to the next.
        TempProfile profile;
        QTemporaryDir folder;
        ScopedUiFakes fakes;
        fakes.fileDialogs.answers = {folder.filePath(c.typed)};
        ASSERT_TRUE(c.save());
        EXPECT_TRUE(QFile::exists(folder.filePath(c.written)));
        // Listing the folder also shows that no second file was left under the bare name.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{c.written});
    }
}

TEST_F(FileChoosersTest, ChosenDataDirectoryIsStoredWithoutTrailingSlash)
{
    // The answer ends in a slash to show that it is cut off before storing; the empty one cancels
    // the second dialog.
    dialogs.answers = {path(QStringLiteral("/Store/")), QString()};
    QString folder;
    ASSERT_TRUE(ChooseDataDirectory(folder));
    EXPECT_EQ(folder, path(QStringLiteral("/Store")));
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory")),
              path(QStringLiteral("/Store")));
    EXPECT_EQ(dialogs.shown.at(0).caption, QStringLiteral("Select Your Directory"));
    // Nothing is stored yet, so the dialog starts in the default data folder. The second one
    // starts in the stored folder, with the slash added back.
    EXPECT_EQ(dialogs.shown.at(0).folder, path(QStringLiteral("/Kestrava/Projects/")));

    folder = QStringLiteral("unchanged");
    EXPECT_FALSE(ChooseDataDirectory(folder));
    EXPECT_EQ(folder, QStringLiteral("unchanged"));
    EXPECT_EQ(dialogs.shown.at(1).folder, path(QStringLiteral("/Store/")));
}

TEST(ClipboardText, RoundTripsThroughTheClipboardSeam)
{
    {
        ScopedUiFakes fakes;
        QString text;
        // Nothing has been copied yet, so pasting fails.
        EXPECT_FALSE(PasteTextFromClipboard(text));
        EXPECT_TRUE(CopyTextToClipboard(QStringLiteral("example.com\nexample.org")));
        EXPECT_TRUE(PasteTextFromClipboard(text));
        EXPECT_EQ(text, QStringLiteral("example.com\nexample.org"));

        EXPECT_TRUE(CopyTextToClipboard(QString()));
        // Copied empty text still counts as content: pasting succeeds and must overwrite this
        // value, unlike the paste from the untouched clipboard above.
        text = QStringLiteral("before");
        EXPECT_TRUE(PasteTextFromClipboard(text));
        EXPECT_EQ(text, QString());
    }
    // Without a user interface the clipboard takes nothing.
    EXPECT_FALSE(CopyTextToClipboard(QStringLiteral("x")));
}

} // namespace
