/*
 * Drives the save-as and open dialogs directly, calling accept() or OnBrowse() in place of button
 * clicks. Message boxes and file dialogs are answered from the queues in ShellFixture, which also
 * supplies the temporary profile that holds the name history. The save-as dialog cleans the typed
 * name, checks it against the existing projects and then exposes it through projectName(). The
 * open dialog reports a list index, or hands a browsed path to a callback.
 */
#include "ShellFixture.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "shell/CProjectOpenDlg.h"
#include "shell/CProjectSaveAsDlg.h"
#include "uikit/CPersistentComboBox.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QListWidget>

#include <gtest/gtest.h>

// Cleaning comes before checking. "my.shop" becomes "my shop", "  ..  " has nothing left and is
// refused, and "<clear>" loses its brackets. "ALPHA" collides with the existing "alpha" because
// case is ignored, and the question quotes the name as typed.
TEST(CProjectSaveAsDlg, NameIsCleanedAndCheckedOnOk)
{
    const struct
    {
        const char* typed;
        std::vector<MessageAnswer> answers;
        bool accepted;
        const char* name;
        const char* message; // the last message shown; "" = none
    } cases[] = {
        {"my.shop", {}, true, "my shop", ""},
        {"  ..  ", {}, false, "", "Invalid or empty project name"},
        {"ALPHA", {MessageAnswer::Yes}, true, "ALPHA", "Overwrite \"ALPHA\"?"},
        {"alpha", {MessageAnswer::No}, false, "", "Overwrite \"alpha\"?"},
        {"alpha", {MessageAnswer::Cancel}, false, "", "Overwrite \"alpha\"?"},
        {"<clear>", {}, true, "clear", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ShellFixture f;
        f.ui.prompter.answers.assign(c.answers.begin(), c.answers.end());
        CProjectSaveAsDlg dlg({QStringLiteral("alpha"), QStringLiteral("beta")});
        dlg.show();
        dlg.combo()->setEditText(QString::fromLatin1(c.typed));
        dlg.accept();
        // Acceptance needs both the result code and a closed window; after a refusal the dialog
        // must still be open for another try.
        EXPECT_EQ(dlg.result() == QDialog::Accepted && !dlg.isVisible(), c.accepted);
        EXPECT_EQ(dlg.projectName(), QString::fromLatin1(c.name));
        const QString message = QString::fromLatin1(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(f.ui.prompter.messages.empty());
        } else {
            ASSERT_FALSE(f.ui.prompter.messages.empty());
            EXPECT_EQ(f.ui.prompter.messages.back().text, message);
        }
    }
}

TEST(CProjectSaveAsDlg, TypingReplacesTheRememberedName)
{
    ShellFixture f;
    // The remembered name has to be in the profile before the dialog is built, since the dialog
    // picks it up from there.
    ProfileRegistry::application()->writeString(QStringLiteral("Project Names"),
                                                QStringLiteral("Selection"),
                                                QStringLiteral("My Portfolio"));
    CProjectSaveAsDlg dlg({});
    dlg.show();
    // QApplication::focusWidget() is null until a window of the program is active, so the key
    // clicks have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    EXPECT_EQ(dlg.combo()->currentText(), QStringLiteral("My Portfolio"));
    // Real key events are needed here: setEditText() would replace the text in any case and prove
    // nothing about typing over the old name.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Whois Test"));
    EXPECT_EQ(dlg.combo()->currentText(), QStringLiteral("Whois Test"));
}

TEST(CProjectSaveAsDlg, ClearWordEmptiesTheNameHistory)
{
    ShellFixture f;
    auto store = ProfileRegistry::application();
    const QString section = QStringLiteral("Project Names");
    // The history is a count plus entries under keys that start at "1". It is loaded on
    // construction, which is why the combo box holds two items before the dialog is shown.
    store->writeInt(section, QStringLiteral("Count"), 2);
    store->writeString(section, QStringLiteral("1"), QStringLiteral("old one"));
    store->writeString(section, QStringLiteral("2"), QStringLiteral("old two"));
    CProjectSaveAsDlg dlg({});
    EXPECT_EQ(dlg.combo()->count(), 2);
    dlg.combo()->setEditText(QStringLiteral("<clear>"));
    dlg.accept();
    EXPECT_EQ(dlg.combo()->count(), 0);
    // The default of -1 tells a stored count of zero from a missing one.
    EXPECT_EQ(store->readInt(section, QStringLiteral("Count"), -1), 0);
}

TEST(CProjectSaveAsDlg, ListOfProjectsFillsTheNameAndIsOffWhenEmpty)
{
    ShellFixture f;
    {
        // With no projects, both the list and its caption are switched off.
        CProjectSaveAsDlg dlg({});
        EXPECT_FALSE(dlg.list()->isEnabled());
        EXPECT_FALSE(dlg.listCaption()->isEnabled());
    }
    CProjectSaveAsDlg dlg({QStringLiteral("alpha"), QStringLiteral("<b>beta</b>")});
    EXPECT_TRUE(dlg.list()->isEnabled());
    dlg.list()->setCurrentRow(1);
    // Selecting a row copies the name literally; the markup is neither interpreted nor stripped at
    // this point.
    EXPECT_EQ(dlg.combo()->currentText(), QStringLiteral("<b>beta</b>"));
}

TEST(CProjectOpenDlg, SelectedIndexAfterOk)
{
    ShellFixture f;
    CProjectOpenDlg dlg({QStringLiteral("alpha"), QStringLiteral("beta")}, {}, QString());
    // Before OK there is no choice to report, and -1 stands for that.
    EXPECT_EQ(dlg.selectedIndex(), -1);
    dlg.show();
    dlg.list()->setCurrentRow(1);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.selectedIndex(), 1);
}

TEST(CProjectOpenDlg, BrowseClosesTheDialogAndOpensTheChosenFile)
{
    ShellFixture f;
    QStringList opened;
    CProjectOpenDlg dlg(
        {QStringLiteral("alpha")}, [&opened](const QString& path) { opened << path; },
        QStringLiteral("Kestrava Files (*.[Kk][Vv][Ss][Aa])"));
    dlg.show();
    // The first answer is an empty path, which is how a cancelled file dialog looks; the second is
    // a chosen file.
    f.ui.fileDialogs.answers = {QString(), QStringLiteral("/somewhere/x.kvsa")};
    dlg.OnBrowse(); // cancelled: the dialog stays
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(opened.isEmpty());
    dlg.OnBrowse();
    EXPECT_FALSE(dlg.isVisible());
    // Rejected although a file was opened: the path went through the callback, so the caller has
    // no list entry to act on.
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/somewhere/x.kvsa")});
    EXPECT_EQ(f.ui.fileDialogs.captions,
              (QStringList{QStringLiteral("Open"), QStringLiteral("Open")}));
}
