/*
 * Runs main window commands by their numeric ids and checks what they leave in the document, the
 * lookup queue, the profile and the menus. A test first arranges rows and a selection, queues
 * answers for the message boxes, file dialogs or modal dialogs the command will open, and only
 * then executes it, because the command does not return until its dialog is closed. The results
 * are read back through the document and the engine, so the whole path from command to data is
 * covered.
 */
#include "DomainListFixture.h"
#include "MainWindowTest.h"
#include "ViewsTestSupport.h"

#include "domaindata/DomainTableColumns.h"
#include "domaindata/IgnoredSiteIps.h"
#include "lookup/LookupEngine.h"
#include "platform/RegistryProfile.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "uikit/CMultiRowEntryDlg.h"
#include "uikit/CPersistentComboBox.h"
#include "uikit/CSingleRowEntryDlg.h"
#include "views/CAddDomainsDlg.h"
#include "views/CDomainListView.h"
#include "views/CMainFrame.h"
#include "views/MainCommandTable.h"
#include "views/MainFrameComponents.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QToolBar>

#include <map>

namespace {

namespace Col = DomainTableColumns;

// Adds to the main window fixture the three things these tests keep asking: what is queued,
// whether a command is enabled, and how to get a given selection.
class MainFrameCommandsTest : public MainWindowTest
{
protected:
    // Copies the queue in its own order as text; an entry reads like "dns::Quick.com::-", so a
    // test can compare kind, domain and parameter at once.
    QStringList queued() const
    {
        QStringList out;
        for (int i = 0; i < frame->engine().queue().count(); ++i)
            out << frame->engine().queue().textAt(i);
        return out;
    }
    bool enabled(int id)
    {
        // The enabled state is refreshed first; without this the action could still show the state
        // from before the last change of rows or selection.
        commands().updateAll();
        return commands().action(id)->isEnabled();
    }
    /// Adds domains and selects the rows of the listed names.
    void selectDomains(const QStringList& all, const QStringList& selected)
    {
        // An empty list adds no rows, so a later call can select among the rows of an earlier one.
        AddDomains(doc(), all);
        CDomainListView* view = frame->domainListView();
        // The select calls below only add to the selection, so the old one has to go first.
        view->UnselectAll();
        for (const QString& name : selected) {
            const int row = view->FindRowByText(view->FindColumn(Col::Domain), name);
            // A failure here leaves only this helper; the calling test carries on with a partial
            // selection.
            ASSERT_GE(row, 0);
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
};

TEST_F(MainFrameCommandsTest, MenusInOrderAndEveryCommandRouted)
{
    QStringList menus;
    for (QAction* action : frame->menuBar()->actions())
        menus << action->text();
    ASSERT_GE(menus.size(), 6);
    EXPECT_EQ(menus.mid(0, 4), (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                            QStringLiteral("&Manager"), QStringLiteral("&View")}));
    EXPECT_TRUE(menus.contains(QStringLiteral("&Lookups")));
    EXPECT_TRUE(menus.contains(QStringLiteral("&Help")));
    for (QAction* menu : frame->menuBar()->actions()) {
        const auto actions = menu->menu()->actions();
        // The set drops repeated pointers, so equal sizes mean that no action is in the menu
        // twice.
        const QSet<QAction*> unique(actions.begin(), actions.end());
        EXPECT_EQ(unique.size(), actions.size()) << "listed once: " << menu->text().toStdString();
    }

    for (const MainCommand& command : MainCommandTable()) {
        // Stops the test on an unknown id, before enabled() would use the action of a command that
        // is not there.
        ASSERT_TRUE(commands().contains(command.id)) << command.id;
        if (command.rule == CommandRule::Disabled) {
            EXPECT_FALSE(enabled(command.id)) << command.id;
        }
    }
    // Every lookup command of the engine reaches it.
    for (const int id : {1460,  32845, 32786, 32787, 32788, 32789, 32790, 32791, 32792,
                         32793, 32794, 32795, 32827, 32828, 32829, 32830, 32831, 32832,
                         32911, 32912, 32943, 32944, 32945, 32946, 32959, 32960})
        EXPECT_TRUE(commands().contains(id)) << id;
    EXPECT_NE(frame->quickAddBox(), nullptr);
}

TEST_F(MainFrameCommandsTest, EnableRulesFollowTheList)
{
    // A true in the second column means that rows alone are enough; a true only in the third means
    // that a selection is needed, as for 32786 against 32787. No column has exactly one row
    // selected, the state in which ModifyDomainNameChangesOnlyLetterCase runs 32957.
    const std::map<int, std::array<bool, 3>> expected = {
        // id: no rows, rows without selection, two rows selected
        {32775, {true, true, true}},    {32776, {true, true, true}},
        {32781, {false, true, true}},   {32980, {false, true, true}},
        {32957, {false, false, false}}, {32857, {false, false, true}},
        {32786, {false, false, true}},  {32787, {false, true, true}},
        {32794, {false, true, true}},   {32797, {false, true, true}},
        {32979, {true, true, true}},    {32799, {false, false, false}},
    };
    for (const auto& [id, states] : expected)
        EXPECT_EQ(enabled(id), states[0]) << id;
    selectDomains({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")}, {});
    for (const auto& [id, states] : expected)
        EXPECT_EQ(enabled(id), states[1]) << id;
    // The three rows are still there from the call above; only the selection changes.
    selectDomains({}, {QStringLiteral("a.com"), QStringLiteral("c.com")});
    for (const auto& [id, states] : expected)
        EXPECT_EQ(enabled(id), states[2]) << id;
    // 32799 was off in all three states; one queued lookup, with the selection unchanged, turns it
    // on.
    frame->engine().QueueLookup(QStringLiteral("dns"), QStringLiteral("a.com"), QStringLiteral("-"),
                                false);
    EXPECT_TRUE(enabled(32799));
}

TEST_F(MainFrameCommandsTest, QuickAddAndImportQueueLookups)
{
    // The scheme and the path are cut off and the letter case of the host is kept, leaving
    // Quick.com. Adding it queues two lookups, whois and then dns.
    frame->quickAddBox()->setEditText(QStringLiteral("https://Quick.com/x"));
    commands().execute(32963);
    EXPECT_GE(frame->domainListView()->FindRowByText(
                  frame->domainListView()->FindColumn(Col::Domain), QStringLiteral("Quick.com")),
              0);
    EXPECT_EQ(queued(), (QStringList{QStringLiteral("whois::Quick.com::auto"),
                                     QStringLiteral("dns::Quick.com::-")}));

    const QString path = dataDir.path() + QStringLiteral("/list.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("one.com\ntwo.org\nbare\n");
    // Closing writes the buffered bytes out, so the import finds the whole list.
    file.close();
    ui.fileDialogs.answers.push_back(path);
    commands().execute(32776);
    // Quick.com is already there and the file brings one.com and two.org; "bare" has no dot and
    // adds nothing. At two lookups for each domain, three rows make six queue entries.
    EXPECT_EQ(doc().domainData().GetRowCount(), 3);
    EXPECT_EQ(queued().size(), 6);
}

TEST_F(MainFrameCommandsTest, AddDomainsDialogFromTheMenu)
{
    // With this setting off the domain is added but nothing is queued, unlike in the quick add
    // test, which leaves the setting alone.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
    // Has to be set up before the command runs: its timer fires inside the dialog's own event
    // loop.
    AnswerNextModal<CAddDomainsDlg>([](CAddDomainsDlg& dialog) {
        dialog.namesEdit()->setPlainText(QStringLiteral("typed.net"));
        dialog.OnOK();
    });
    commands().execute(32775);
    EXPECT_EQ(doc().domainData().GetRowCount(), 1);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(MainFrameCommandsTest, DeleteAllAsksFirst)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    // The answers are used in order: No leaves both rows in place, Yes on the second run removes
    // them.
    ui.prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
    commands().execute(32781);
    EXPECT_EQ(doc().domainData().GetRowCount(), 2);
    commands().execute(32781);
    EXPECT_EQ(doc().domainData().GetRowCount(), 0);
    EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(
        QStringLiteral("This will delete all domains (across all categories) in the project.")));
}

TEST_F(MainFrameCommandsTest, WriteProtectAndNotesOfTheSelection)
{
    selectDomains({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")},
                  {QStringLiteral("a.com"), QStringLiteral("c.com")});
    commands().execute(32904);
    // Finds the row by name on each call, so the checks do not depend on row positions.
    const auto flag = [this](const char* name) {
        auto& data = doc().domainData();
        return data.GetValue(data.FindDomainRow(QLatin1String(name)), Col::WriteProtect)
            .byteValue();
    };
    EXPECT_EQ(flag("a.com"), 1);
    EXPECT_EQ(flag("b.com"), 0);
    EXPECT_EQ(flag("c.com"), 1);
    EXPECT_TRUE(doc().IsModified());

    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Domain Notes-B"));
        // The box starts empty for this selection of two rows, and the text entered is then
        // written to the selected rows; b.com between them stays untouched.
        EXPECT_TRUE(dialog.textBox()->toPlainText().isEmpty());
        dialog.textBox()->setPlainText(QStringLiteral("renew"));
        dialog.OnOK();
    });
    commands().execute(32858);
    EXPECT_EQ(doc().GetDomainCell(QStringLiteral("c.com"), Col::NotesB), QStringLiteral("renew"));
    EXPECT_TRUE(doc().GetDomainCell(QStringLiteral("b.com"), Col::NotesB).isEmpty());

    // The selection from the start of the test still holds, so this clears the flag that 32904
    // set.
    commands().execute(32906);
    EXPECT_EQ(flag("a.com"), 0);
}

TEST_F(MainFrameCommandsTest, ModifyDomainNameChangesOnlyLetterCase)
{
    selectDomains({QStringLiteral("case.com")}, {QStringLiteral("case.com")});
    // The cases share one row and run in order. The rename comes last because the two refused
    // entries expect the stored name to be case.com still. " Case.COM " loses its outer spaces,
    // equals the old name but for letter case, and is stored without a message.
    const struct
    {
        const char16_t* entry;
        const char16_t* message; // empty: renamed
        const char16_t* stored;
    } cases[] = {
        {u"case.com", u"Nothing to change!", u"case.com"},
        {u"case.net", u"case.net is not same as case.com", u"case.com"},
        {u" Case.COM ", u"", u"Case.COM"},
    };
    for (const auto& c : cases) {
        // Messages pile up over the cases; clearing them lets each case count its own.
        ui.prompter.messages.clear();
        AnswerNextModal<CSingleRowEntryDlg>([&c](CSingleRowEntryDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Domain"));
            dialog.combo()->setEditText(QString::fromUtf16(c.entry));
            dialog.OnOK();
        });
        commands().execute(32957);
        const QString message = QString::fromUtf16(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(ui.prompter.messages.empty());
        } else {
            ASSERT_EQ(ui.prompter.messages.size(), 1U);
            EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(message));
        }
        EXPECT_EQ(doc().domainData().GetString(0, Col::Domain), QString::fromUtf16(c.stored));
    }
}

TEST_F(MainFrameCommandsTest, AutoWhoisIntervalAndIgnoredAddresses)
{
    const QString alerts = QStringLiteral("Alert Settings");
    // The second entry depends on the first: "90" turns the check on and stores 90, while "0" only
    // turns it off and leaves the interval at 90.
    for (const auto& [entry, on, interval] : {std::tuple{u"90", 1, 90}, std::tuple{u"0", 0, 90}}) {
        AnswerNextModal<CSingleRowEntryDlg>([entry](CSingleRowEntryDlg& dialog) {
            dialog.combo()->setEditText(QString::fromUtf16(entry));
            dialog.OnOK();
        });
        commands().execute(32850);
        // The default of -1 tells a missing value from a stored 0.
        EXPECT_EQ(GetProfileInt(alerts, QStringLiteral("Domain Whois"), -1), on);
        EXPECT_EQ(GetProfileInt(alerts, QStringLiteral("Whois Interval (min)"), -1), interval);
    }

    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) {
        // Semicolons, line breaks and commas all separate addresses. The empty pieces from the
        // blank line and the final comma are dropped, which leaves three.
        dialog.textBox()->setPlainText(QStringLiteral("10.0.0.1;10.0.0.2\n\n192.0.2.7,"));
        dialog.OnOK();
    });
    commands().execute(32872);
    EXPECT_EQ(*IgnoredSiteIps::snapshot(),
              (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"),
                           QStringLiteral("192.0.2.7")}));
    // The list is reached through static calls and does not belong to the window, so it is emptied
    // here to keep it from later tests.
    IgnoredSiteIps::replace({});
}

} // namespace
