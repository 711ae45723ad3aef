/*
 * Runs the main frame from start-up to close through its commands, lists, panes and dialogs, and
 * checks what the window shows and what the document, lookup engine and profile hold afterwards.
 * Each test calls start() itself, and a second start() in a test finds what the earlier run left
 * in the profile and the data store. Answers are scripted ahead of the step that asks: project
 * names in dialogs.name, message boxes in ui.prompter.answers, modal dialogs through
 * AnswerNextModal. A frame or list belongs to one start() and has to be fetched again after the
 * next.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "WhoisTestServer.h"

#include "domaindata/DomainTableColumns.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/LookupEngine.h"
#include "lookup/WhoisServerTable.h"
#include "platform/RegistryProfile.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "shell/ProjectDialogs.h"
#include "uikit/CTWSplitterWnd.h"
#include "uikit/list/CXTHeaderCtrlEx.h"
#include "support/WaitUntil.h"
#include "views/adding/CAddDomainsDlg.h"
#include "views/panes/CDomainPadList.h"
#include "views/lookups/CLookupDlg.h"
#include "views/panes/CLookupQueueList.h"
#include "views/frame/CMainFrame.h"
#include "views/lookups/CStopLookupDlg.h"
#include "views/lookups/LookupKindCheckList.h"
#include "uikit/list/OwnerDataModel.h"
#include "views/frame/MainFrameComponents.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include <csignal>
#include <cstring>
#include <functional>

namespace {

/// Scripted answers to the project-name question.
class NameDialogs final : public ProjectDialogs
{
public:
    // Gives the same answer to every question until a test changes the name; the list passed in is
    // not looked at.
    std::optional<QString> askProjectName(const QStringList&) override { return name; }
    // This question and the next get fixed answers that choose nothing, as the tests script only
    // the project name.
    std::optional<int> askProjectToOpen(const QStringList&) override { return std::nullopt; }
    MessageAnswer askChangeDataStore(const QString&) override { return MessageAnswer::Cancel; }
    // Holds nothing until a test assigns it, which stands for a question left without a name.
    std::optional<QString> name;
};

} // namespace

/// The program's start-up with the main frame, over a temporary profile and
/// data store; the project names come from `dialogs`.
class MainFrameTest : public MainFrameFixture
{
protected:
    // The dialogs are handed over before any start, which is why the start is left to the tests.
    MainFrameTest() : MainFrameFixture(When::StartLater) { projectDialogs = &dialogs; }

    NameDialogs dialogs;
};

TEST_F(MainFrameTest, ShowsTheDomainListCaptionAndStatusPanes)
{
    CMainFrame& f = start();
    ASSERT_NE(f.domainListView(), nullptr);
    EXPECT_EQ(f.domainListView()->GetSectionName(), QStringLiteral("Important Dates"));
    EXPECT_EQ(f.captionText(), QStringLiteral("There is no domain selected."));
    // The panes count the empty project from the start.
    EXPECT_EQ(f.statusPaneText(CMainFrame::TotalDomainsPane), QStringLiteral("0"));
    EXPECT_EQ(f.statusPaneText(CMainFrame::QueuedPane), QStringLiteral("0"));
    EXPECT_EQ(f.statusPaneText(CMainFrame::ConnectionsPane), QStringLiteral("W:0"));

    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.net")});
    // Narrows the list to a.com, so the panes below must tell the total of 3 from the 1 domain
    // displayed.
    doc().SelectDomainGroup(QStringLiteral("Alpha A"));
    // The lookup is queued but not started: the queue pane counts 1 while the connections pane
    // stays at "W:0".
    f.engine().QueueLookup(QStringLiteral("dns"), QStringLiteral("a.com"), QStringLiteral("-"),
                           false);
    // Called directly, so the test does not depend on when the panes would next be refreshed.
    f.UpdateStatusPanes();
    const std::pair<int, const char*> expected[] = {
        {CMainFrame::DatabaseTypePane, "Flat File"}, {CMainFrame::TotalDomainsPane, "3"},
        {CMainFrame::DisplayedDomainsPane, "1"},     {CMainFrame::QueuedPane, "1"},
        {CMainFrame::ConnectionsPane, "W:0"},        {CMainFrame::IconPane, ""},
    };
    for (const auto& [pane, text] : expected)
        EXPECT_EQ(f.statusPaneText(pane), QString::fromLatin1(text)) << pane;
    EXPECT_EQ(f.domainListView()->GetItemCount(), 1);
}

// A write past the file-size limit or into a pipe whose reader has gone
// fails like any other, for the writer to handle, instead of ending the
// program.
TEST_F(MainFrameTest, TheProgramLivesThroughAWriteTheSystemRefuses)
{
    // The empty braces zero the structure, so no flags are set and no signals are masked.
    struct sigaction fresh
    {
    };
    // Both signals are first put back to their default action. An ignored signal is inherited from
    // the launching process and would also remain from an earlier start in this one, and the check
    // below would then pass without start() having done anything.
    fresh.sa_handler = SIG_DFL;
    for (const int signal : {SIGXFSZ, SIGPIPE})
        ASSERT_EQ(::sigaction(signal, &fresh, nullptr), 0);
    start();
    for (const int signal : {SIGXFSZ, SIGPIPE}) {
        struct sigaction now
        {
        };
        // With a null new action sigaction only reports the handler in force and changes nothing.
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        // With the signal ignored, the refused write returns an error (EFBIG or EPIPE) to its
        // caller, where the default action would end the process.
        EXPECT_EQ(now.sa_handler, SIG_IGN) << strsignal(signal);
    }
}

TEST_F(MainFrameTest, FirstRunClosesBothPanes)
{
    CMainFrame& f = start();
    for (const int pane : {CMainFrame::kLookupQueuePane, CMainFrame::kDomainPadPane}) {
        // The panes exist from the first run on and are only closed, so the command below has
        // something to show.
        ASSERT_NE(f.dockingPane(pane), nullptr);
        EXPECT_FALSE(f.dockingPane(pane)->isVisible());
    }
    TriggerCommand(f.commands(), 32814);
    // isHidden() speaks of the pane itself and not of its parents, so the answer does not depend
    // on the window being on screen.
    EXPECT_FALSE(f.dockingPane(CMainFrame::kLookupQueuePane)->isHidden());
}

TEST_F(MainFrameTest, ProjectIsCreatedShownAndOpensAgainAfterARestart)
{
    start();
    dialogs.name = QStringLiteral("Alpha");
    // Called directly, the question for the name is answered within the call, so the title can be
    // checked on the next line.
    frame->OnNewProject();
    EXPECT_EQ(app->document()->title(), QStringLiteral("Alpha"));
    AddDomains(doc(), {QStringLiteral("kept.com"), QStringLiteral("also.org")});
    EXPECT_EQ(frame->domainListView()->GetItemCount(), 2);
    // Pushed before the close, because the question about saving is asked inside close().
    ui.prompter.answers.push_back(MessageAnswer::Yes); // save the changes
    frame->close();
    // A project lives in a folder of its own name: Alpha is stored as Alpha/Alpha.Kvsa below the
    // data store.
    EXPECT_TRUE(QFileInfo::exists(store() + QStringLiteral("Alpha/Alpha.Kvsa")));

    // No project is named here, so the program has to find the last one by itself.
    CMainFrame& again = start();
    EXPECT_EQ(app->document()->title(), QStringLiteral("Alpha"));
    EXPECT_EQ(again.domainListView()->GetItemCount(), 2);
    // Any row will do; the test asks that the domain is back, not where it stands.
    EXPECT_GE(again.domainListView()->FindRowByText(1, QStringLiteral("kept.com")), 0);
}

TEST_F(MainFrameTest, NewProjectIsARecentFileAtOnce)
{
    start();
    dialogs.name = QStringLiteral("Fresh");
    TriggerCommand(frame->commands(), 57600); // File > New asks for the name later
    // Lets the postponed question run; without it the document would still be the one from before
    // the command.
    QCoreApplication::processEvents();
    ASSERT_EQ(app->document()->title(), QStringLiteral("Fresh"));
    // Written while the program runs, not only when it ends.
    EXPECT_EQ(GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1")),
              QFileInfo(store() + QStringLiteral("Fresh/Fresh.Kvsa")).absoluteFilePath());
}

TEST_F(MainFrameTest, RestartRestoresSelectionSortAndCaption)
{
    // Written before the first start, so that the setting is in force both when the sort is stored
    // and when it is restored.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Remember Sort Settings"), 1);
    start();
    dialogs.name = QStringLiteral("Alpha");
    frame->OnNewProject();
    // Added in an order that is neither ascending nor descending. Sorted downwards the rows are
    // c.com, b.com, a.com, so a restart that lost the sort would show in row 0.
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("c.com"), QStringLiteral("b.com")});
    CDomainListView* list = frame->domainListView();
    const int domain = list->FindColumn(QStringLiteral("Domain"));
    list->SortByColumn(domain, false);
    // Selected after the sort, so row 1 is b.com here; in the order of adding it would be c.com.
    list->SelectOnly(1);
    ASSERT_EQ(frame->captionText(), list->GetCellText(1, domain));
    // The section name is kept as a copy, because it is needed after this list's frame has been
    // closed.
    const QString colours = list->GetColorSectionName();
    ui.prompter.answers.push_back(MessageAnswer::Yes); // save the changes
    ASSERT_TRUE(frame->close());

    struct Case
    {
        int lastSelection; // the row the list remembers
        const char* caption;
    };
    // Row 1 exists among the three domains and is selected again as b.com. Row 7 lies past the
    // end, so nothing is selected and the caption says so.
    for (const Case c : {Case{1, "b.com"}, Case{7, "There is no domain selected."}}) {
        SCOPED_TRACE(c.lastSelection);
        // Replaces the row the closed run remembered, and must be written before start() reads it.
        WriteProfileInt(colours, QStringLiteral("Last Single Selection"), c.lastSelection);
        CMainFrame& again = start();
        CDomainListView& view = *again.domainListView();
        EXPECT_EQ(view.headerCtrl().sortColumn(), view.FindColumn(QStringLiteral("Domain")));
        EXPECT_FALSE(view.headerCtrl().sortAscending());
        const int column = view.FindColumn(QStringLiteral("Domain"));
        EXPECT_EQ(view.GetCellText(0, column), QStringLiteral("c.com"));
        // For 1 the row itself is expected; 7 is not below the three rows there are, so -1 is.
        EXPECT_EQ(view.GetSingleSelection(), c.lastSelection < 3 ? c.lastSelection : -1);
        EXPECT_EQ(again.captionText(), QString::fromLatin1(c.caption));
    }
}

TEST_F(MainFrameTest, CaptionFollowsTheSelectedDomain)
{
    CMainFrame& f = start();
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    f.domainListView()->SelectOnly(1);
    EXPECT_EQ(f.captionText(), QStringLiteral("b.com"));
    // A refresh while the selection stands must leave the caption as it was.
    EXPECT_EQ(f.OnRefreshHint(131), 1);
    EXPECT_EQ(f.captionText(), QStringLiteral("b.com"));
    // With two domains in the list this selects more than one, and the caption gives a sentence in
    // place of a name.
    f.domainListView()->SelectAll();
    EXPECT_EQ(f.captionText(), QStringLiteral("Multiple domains are selected."));
}

TEST_F(MainFrameTest, ViewCommandsSwitchTheListAndCheckTheCurrentView)
{
    // With this view stored the list still opens on "Important Dates", the same section a plain
    // start shows; its command also maps to the first combo entry in the table below.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Domain View ID"), 32810);
    CMainFrame& f = start();
    EXPECT_EQ(f.domainListView()->GetSectionName(), QStringLiteral("Important Dates"));
    TriggerCommand(f.commands(), 32802);
    EXPECT_EQ(f.domainListView()->GetSectionName(), QStringLiteral("Domain Registrar & Status"));
    // The check marks are refreshed here, and the views must exclude each other: the new one is
    // checked and 32800 is not.
    f.commands().updateAll();
    EXPECT_TRUE(f.commands().action(32802)->isChecked());
    EXPECT_FALSE(f.commands().action(32800)->isChecked());
    struct Case
    {
        int command;
        int comboIndex;
    };
    // The combo's order differs from that of the command ids: 32801 is entry 3 while 32802 is
    // entry 1. The commands 32804 and 32810 share entry 0 with 32800.
    for (const Case c : {Case{32800, 0}, Case{32801, 3}, Case{32802, 1}, Case{32803, 2},
                         Case{32809, 6}, Case{32804, 0}, Case{32810, 0}})
        EXPECT_EQ(CMainFrame::ViewComboIndex(c.command), c.comboIndex) << c.command;
}

TEST_F(MainFrameTest, ClosingIsRefusedWhileLookupsWait)
{
    CMainFrame& f = start();
    AddDomains(doc(), {QStringLiteral("a.com")});
    f.engine().QueueLookup(QStringLiteral("whois"), QStringLiteral("a.com"), QStringLiteral("auto"),
                           false);
    // The first attempt is refused outright, with a message and no choice to quit.
    EXPECT_FALSE(f.close());
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].text,
              QStringLiteral("Please stop all lookups before exiting."));

    // The second attempt asks whether to quit, as messages[1] shows at the end. The answer No
    // keeps the window open and the lookup in the queue.
    ui.prompter.answers.push_back(MessageAnswer::No);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.engine().IsLookupQueued(QStringLiteral("all")));

    // Answers are used in the order they are pushed, so this one must come before the answer to
    // the question about saving.
    ui.prompter.answers.push_back(MessageAnswer::Yes); // quit anyway
    ui.prompter.answers.push_back(MessageAnswer::No);  // do not save the project
    EXPECT_TRUE(f.close());
    // Quitting anyway also empties the queue. The frame is still used here after close(), so
    // closing must not delete it.
    EXPECT_FALSE(f.engine().IsLookupQueued(QStringLiteral("all")));
    EXPECT_EQ(
        ui.prompter.messages[1].text,
        QStringLiteral("Are you sure you want to quit?\n\nSome lookups appear to be in progress!"));
}

TEST_F(MainFrameTest, LookupTimerRunsAQueuedWhoisLookupIntoTheList)
{
    const QString address = QStringLiteral("127.0.0.91");
    // The server runs on a loopback address and is given port 0, which lets the system pick a free
    // one. Its reply repeats the queried name in capitals and adds a registrar to look for later.
    WhoisTestServer server(address, 0, [](int fd, const QByteArray& query) {
        WhoisTestServer::reply("Domain Name: " + query.trimmed().toUpper() +
                               "\r\nRegistrar: Loopback Registrar\r\n")(fd, query);
    });
    ASSERT_TRUE(server.isListening());
    CMainFrame& f = start();
    // The made-up ending zzq is tied to the local server before anything is queued, so the "auto"
    // lookup goes there and not out to the network.
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zzq"), address);
    // The port is only known once the server listens, so it is stored here under the server's
    // address, ahead of the lookup.
    CurrentCompanyStore()->writeInt(address, QStringLiteral("Port"), server.port());
    AddDomains(doc(), {QStringLiteral("a.zzq")});
    CDomainListView& list = *f.domainListView();
    const int lookedUp = list.FindColumn(QStringLiteral("LookedUp"));
    ASSERT_GE(lookedUp, 0);
    // Empty beforehand, so that any text in this cell later shows the lookup has arrived in the
    // list.
    EXPECT_TRUE(list.GetCellText(0, lookedUp).isEmpty());

    ASSERT_TRUE(
        f.engine().QueueWhoisLookup(QStringLiteral("a.zzq"), QStringLiteral("auto"), false, false));
    // The timer is fired by hand, which spares the wait. It takes the lookup off the queue at
    // once, so the queue pane already reads 0 while the answer is still to come.
    f.OnTimer(CTarnwickFrame::kLookupTimerId);
    EXPECT_EQ(f.statusPaneText(CMainFrame::QueuedPane), QStringLiteral("0"));
    ASSERT_TRUE(waitUntil([&] { return !list.GetCellText(0, lookedUp).isEmpty(); }));
    // Exactly one query means that the lookup was neither repeated nor split.
    EXPECT_EQ(server.queries().size(), 1u);
    EXPECT_TRUE(doc()
                    .GetRawWhoisText(QStringLiteral("a.zzq"), 1, false)
                    .contains(QStringLiteral("Loopback Registrar")));
    // Waits for the lookup to finish completely, so that none is still running when the local
    // server goes away at the end of the test.
    EXPECT_TRUE(waitUntil([&] { return f.engine().runningLookups().count() == 0; }));
}

TEST_F(MainFrameTest, HiddenDomainListIsSplitEvenlyUnlessAllowed)
{
    for (const int prevent : {1, 0}) {
        SCOPED_TRACE(prevent);
        // Height 0 asks for a list that cannot be seen. It is written on each turn, as a run that
        // ends may store a height of its own.
        WriteProfileInt(QStringLiteral("Splitter-Row"), QStringLiteral("Height"), 0);
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Prevent Hidden Data Panel"),
                        prevent);
        CMainFrame& f = start();
        const QList<int> sizes = f.outerSplitter()->sizes();
        ASSERT_EQ(sizes.size(), 2);
        // With the setting on, the stored 0 must be overruled and the list gets some height; with
        // it off, the 0 is taken as it is.
        if (prevent)
            EXPECT_GT(sizes[0], 0);
        else
            EXPECT_EQ(sizes[0], 0);
        stop();
    }
}

TEST_F(MainFrameTest, ListAndDetailSplitComesBackAfterARestart)
{
    CMainFrame& f = start();
    const int total = f.outerSplitter()->sizes().value(0) + f.outerSplitter()->sizes().value(1);
    // Makes sure that a third of the height is at least 100 pixels, so the split below leaves both
    // parts a real size.
    ASSERT_GT(total, 300);
    // The second part takes the remainder, so the two add up even when the total does not divide
    // by three: 1000 gives 333 and 667.
    f.outerSplitter()->setSizes({total / 3, total - total / 3});
    // Read back from the splitter and not taken as total / 3, since the splitter may adjust the
    // sizes it is given.
    const int listHeight = f.outerSplitter()->sizes().value(0);
    ASSERT_TRUE(f.close());

    CMainFrame& again = start();
    const QList<int> sizes = again.outerSplitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], listHeight);
    EXPECT_EQ(sizes[0] + sizes[1], total);
}

TEST_F(MainFrameTest, AlphabetItemsFilterTheList)
{
    CMainFrame& f = start();
    // One domain each for A and B and one that begins with a digit, which belongs to the "#"
    // group.
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("9x.com")});
    struct Case
    {
        int item;
        const char* group;
        int rows;
    };
    // Items 0 to 25 are the letters, 26 is "#", 27 shows all domains and 28 lies past the end and
    // has no name. The order makes the list widen again after a filter, and Z checks a group
    // without rows.
    const Case cases[] = {{1, "Alpha B", 1}, {26, "Alpha #", 1}, {27, "all domains", 3},
                          {0, "Alpha A", 1}, {25, "Alpha Z", 0}, {28, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(CMainFrame::AlphabetGroupName(c.item), QString::fromLatin1(c.group));
        // Item 28 has no group to filter by, so only its empty name is checked.
        if (c.item > 27)
            continue;
        f.OnAlphabetItem(c.item);
        EXPECT_EQ(f.domainListView()->GetItemCount(), c.rows);
        // The letter menu checks the filter in force, and only that.
        auto* letters = f.findChild<QMenu*>(QStringLiteral("alphabetMenu"));
        ASSERT_NE(letters, nullptr);
        // The signal a menu sends on opening is sent by hand, so the check marks are set without a
        // menu on the screen.
        Q_EMIT letters->aboutToShow();
        QStringList checked;
        for (const QAction* action : letters->actions())
            if (action->isChecked())
                checked << action->data().toString();
        // Comparing with a list of one entry fails both when nothing is checked and when an
        // earlier filter is still checked.
        EXPECT_EQ(checked, QStringList{QString::fromLatin1(c.group)});
    }
}

TEST_F(MainFrameTest, StandardToolBarShowsOnceStartUpIsComplete)
{
    CMainFrame& f = start();
    auto* bar = f.findChild<QToolBar*>(QStringLiteral("Standard"));
    ASSERT_NE(bar, nullptr);
    // The bar may appear only after start() has returned, so the test waits for it.
    EXPECT_TRUE(waitUntil([bar] { return bar->isVisible(); }));
    // The application sets the handlers of New and Open before the menus
    // name them; the buttons still carry the captions.
    EXPECT_EQ(f.commands().action(57600)->text(), QStringLiteral("&New"));
    EXPECT_EQ(f.commands().action(57601)->text(), QStringLiteral("&Open..."));
}

TEST_F(MainFrameTest, CommandsFollowTheirEnableRules)
{
    CMainFrame& f = start();
    CommandRegistry& c = f.commands();
    // The states follow by themselves while events are processed, so each question lets them run
    // before it reads the action.
    const auto enabled = [&c](int id) {
        QCoreApplication::processEvents(); // no update pass by hand
        return c.action(id)->isEnabled();
    };
    EXPECT_FALSE(enabled(32783)); // no rows
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    EXPECT_TRUE(enabled(32783));
    EXPECT_FALSE(enabled(32782)); // nothing selected
    f.domainListView()->SelectOnly(0);
    EXPECT_TRUE(enabled(32782));
    EXPECT_FALSE(enabled(32799)); // nothing queued

    // Queues a whois lookup for the selected domain, which in turn enables the command 32799 that
    // empties the queue.
    TriggerCommand(c, 32782);
    EXPECT_TRUE(f.engine().IsLookupQueued(QStringLiteral("whois")));
    EXPECT_TRUE(enabled(32799));
    // The command 32799 asks before it stops the lookups, so its answer is pushed first.
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    TriggerCommand(c, 32799);
    EXPECT_FALSE(f.engine().IsLookupQueued(QStringLiteral("all")));

    // The queue is empty again here: 32796 needs only the domains in the list, while 32798 needs
    // something waiting.
    EXPECT_TRUE(enabled(32796));
    EXPECT_FALSE(enabled(32798)); // nothing queued
    EXPECT_TRUE(enabled(32968));  // the news can always be asked for
}

TEST_F(MainFrameTest, PanesListTheQueueAndThePadAndRunThePadMenu)
{
    CMainFrame& f = start();
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    // Both panes are closed on a first run and are opened here before their lists are used.
    TriggerCommand(f.commands(), 32814);
    TriggerCommand(f.commands(), 32813);
    ASSERT_NE(f.lookupQueueList(), nullptr);
    ASSERT_NE(f.domainPadList(), nullptr);
    EXPECT_EQ(f.dockingPane(CMainFrame::kLookupQueuePane)->widget(), f.lookupQueueList());

    f.engine().QueueLookup(QStringLiteral("dns"), QStringLiteral("a.com"), QStringLiteral("-"),
                           false);
    f.OnTimerTick(CTarnwickFrame::kLookupTimerId);
    // Compared with the queue as it now stands and not with 1, because the tick may already have
    // started the lookup and taken it out.
    EXPECT_EQ(f.lookupQueueList()->GetItemCount(), f.engine().queue().count());

    doc().AddToDomainPad({QStringLiteral("pad.example"), QStringLiteral("web.example")});
    CDomainPadList& pad = *f.domainPadList();
    ASSERT_EQ(pad.GetItemCount(), 2);
    // Row 1 is web.example, the second name added; the browser and delete entries below act on
    // this selection.
    pad.selectionModel()->select(pad.listModel().index(1, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The menu is owned by the test and goes away with the pointer, while its entries still act on
    // the frame's pad.
    const std::unique_ptr<QMenu> menu = f.LoadMenuResource(CDomainPadList::kMenuResource);
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    // The separators have empty texts and count as entries. That puts "&Delete Selected" at index
    // 3 and "Open in Browser" at 5, the positions triggered below.
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Copy Selected Rows"), QStringLiteral("Copy All Rows"),
                           QString(), QStringLiteral("&Delete Selected"), QString(),
                           QStringLiteral("Open in Browser")}));
    // Opening comes before deleting, because the delete removes the selected row that this entry
    // needs.
    menu->actions().at(5)->trigger();
    ASSERT_EQ(ui.urlOpener.opened.size(), 1u);
    EXPECT_EQ(ui.urlOpener.opened[0].toString(), QStringLiteral("http://web.example"));
    menu->actions().at(3)->trigger();
    EXPECT_EQ(doc().domainPad(), QStringList{QStringLiteral("pad.example")});
    EXPECT_EQ(pad.GetItemCount(), 1);
}

TEST_F(MainFrameTest, StopSomeLookupsRemovesTheChosenKinds)
{
    CMainFrame& f = start();
    AddDomains(doc(), {QStringLiteral("a.com")});
    // Two kinds are queued for the same domain, so the test can tell removing a kind from removing
    // a domain.
    f.engine().QueueLookup(QStringLiteral("dns"), QStringLiteral("a.com"), QStringLiteral("-"),
                           false);
    f.engine().QueueLookup(QStringLiteral("whois"), QStringLiteral("a.com"), QStringLiteral("auto"),
                           false);
    AnswerNextModal<CStopLookupDlg>([](CStopLookupDlg& dialog) {
        // Entry 1 is the dns kind, as the checks after the command show: dns leaves the queue and
        // whois stays.
        dialog.itemList().setItemChecked(1, true);
        dialog.accept();
    });
    TriggerCommand(f.commands(), 32798);
    EXPECT_FALSE(f.engine().IsLookupQueued(QStringLiteral("dns")));
    EXPECT_TRUE(f.engine().IsLookupQueued(QStringLiteral("whois")));
}

TEST_F(MainFrameTest, LookupSomeQueuesTheChosenKindsForAllDomains)
{
    CMainFrame& f = start();
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    f.commands().updateAll();
    ASSERT_TRUE(f.commands().action(32796)->isEnabled());
    // No domain is selected in this test, so what gets queued has to come from the mode chosen in
    // the dialog and not from a selection.
    AnswerNextModal<CLookupDlg>([](CLookupDlg& dialog) {
        dialog.modeCombo().setCurrentIndex(1);
        // Entry 1 is dns here too; whois is left unchecked and must not be queued.
        dialog.itemList().setItemChecked(1, true);
        dialog.accept();
    });
    TriggerCommand(f.commands(), 32866);
    EXPECT_TRUE(f.engine().IsLookupQueued(QStringLiteral("dns")));
    EXPECT_FALSE(f.engine().IsLookupQueued(QStringLiteral("whois")));
}

TEST_F(MainFrameTest, ALongFailureInTheCaptionDoesNotWidenTheWindow)
{
    CMainFrame& f = start();
    AddDomains(doc(), {QStringLiteral("a.com")});
    const auto settle = [] {
        for (int round = 0; round < 5; ++round) // each level of the layout posts to the next
            QCoreApplication::processEvents();
    };
    // The layout has to come to rest before the widths are taken, or the comparison would be with
    // a passing state.
    settle();
    const int narrowest = f.minimumSizeHint().width();
    const int width = f.width();
    // The 400 letters have no space at which a line could break, and the "<b>" would vanish from
    // view if the text were taken as markup.
    const QString failure = QStringLiteral("The RDAP server answered: <b>") + QString(400, u'x');
    CBINDomainManagerData& table = doc().domainData();
    // The failure is written straight into the table, so no server has to produce it. Selecting
    // the domain and the refresh that follows bring it into the caption.
    table.SetString(table.FindDomainRow(QStringLiteral("a.com")), DomainTableColumns::LookupFailure,
                    failure);
    doc().SetSelectedDomain(QStringLiteral("a.com"));
    f.OnRefreshHint(-1);
    settle();

    // The caption keeps the full text, tag included, although the window shows only part of it.
    EXPECT_TRUE(f.captionText().endsWith(failure));
    // The smallest allowed width is checked along with the actual one: a larger minimum would keep
    // the user from narrowing the window even if it had not grown yet.
    EXPECT_EQ(f.minimumSizeHint().width(), narrowest);
    EXPECT_EQ(f.width(), width);

    // The cut text can be read whole, as plain text, in the caption's tooltip.
    auto* caption = f.findChild<QLabel*>(QStringLiteral("captionBar"));
    ASSERT_NE(caption, nullptr);
    const QPoint at = caption->rect().center();
    // The tooltip is asked for with an event sent directly to the label, so the test needs no
    // mouse movement and no hover delay.
    QHelpEvent help(QEvent::ToolTip, at, caption->mapToGlobal(at));
    QCoreApplication::sendEvent(caption, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    // Escaped, the tag reads &lt;b&gt;, so the tooltip shows the characters and does not turn the
    // text bold.
    EXPECT_TRUE(QToolTip::text().contains(f.captionText().toHtmlEscaped()))
        << QToolTip::text().toStdString();
    // The tooltip belongs to the whole application, so it is taken down and not left for the tests
    // that follow.
    QToolTip::hideText();
}

TEST_F(MainFrameTest, FileMenuListsTheRecentProjectsAcrossARestart)
{
    // The visible recent-file entries of the File menu, as the menu shows them.
    const auto recent = [this] {
        // The entries are brought up to date first, since their texts and visibility are read from
        // the actions.
        frame->commands().updateAll();
        QStringList entries;
        for (const QAction* action : frame->menuBar()->actions().front()->menu()->actions()) {
            const int id = action->property("commandId").toInt();
            // Four ids are set aside for recent files. Unused ones are hidden and skipped, and a
            // disabled entry is noted as "-" so that it cannot be mistaken for a project.
            if (id >= 57616 && id <= 57619 && action->isVisible())
                entries << (action->isEnabled() ? action->text() : QStringLiteral("-"));
        }
        return entries;
    };
    const auto path = [this](const char* name) {
        // Both places are filled with the same name, so First becomes First/First.Kvsa below the
        // store, written the way the menu writes it.
        return QDir::toNativeSeparators(
            QFileInfo(store() + QStringLiteral("%1/%1.Kvsa").arg(QLatin1String(name)))
                .absoluteFilePath());
    };
    start();
    EXPECT_EQ(recent(), QStringList{QStringLiteral("-")}); // "Recent File", disabled
    for (const char* name : {"First", "Second"}) {
        dialogs.name = QString::fromLatin1(name);
        frame->OnNewProject();
        AddDomains(doc(), {QStringLiteral("kept.com")});
        // Saved at once, so the next new project or start has no unsaved changes to ask about; one
        // message in all is expected at the end.
        ASSERT_TRUE(doc().DoFileSave());
    }
    // The newest project comes first, and the "&" makes the entry's number its shortcut key.
    const QStringList both{QStringLiteral("&1 ") + path("Second"),
                           QStringLiteral("&2 ") + path("First")};
    EXPECT_EQ(recent(), both);

    start();
    EXPECT_EQ(app->document()->title(), QStringLiteral("Second"));
    EXPECT_EQ(recent(), both);
    // 57617 is the second entry, which is First at this point. Opening it moves it to the top and
    // pushes Second down.
    TriggerCommand(frame->commands(), 57617);
    EXPECT_EQ(app->document()->title(), QStringLiteral("First"));
    EXPECT_EQ(recent(), (QStringList{QStringLiteral("&1 ") + path("First"),
                                     QStringLiteral("&2 ") + path("Second")}));

    // A project that is gone leaves the list, with a word.
    ASSERT_TRUE(QDir(store() + QStringLiteral("Second")).removeRecursively());
    TriggerCommand(frame->commands(), 57617);
    // The project that was open stays open when the chosen one cannot be found.
    EXPECT_EQ(app->document()->title(), QStringLiteral("First"));
    ASSERT_EQ(ui.prompter.messages.size(), 1U);
    EXPECT_TRUE(ui.prompter.messages[0].text.contains(path("Second")));
    EXPECT_EQ(recent(), QStringList{QStringLiteral("&1 ") + path("First")});
}

TEST_F(MainFrameTest, StatusPanesRunTheirCommandsWhenClicked)
{
    CMainFrame& f = start();
    AddDomains(doc(), {QStringLiteral("a.com")});
    // The panes are clicked with real mouse events, so the window is shown first.
    f.show();
    bool opened = false;
    const struct
    {
        int pane;
        std::function<void()> expectDialog; // none: a message
    } cases[] = {
        {CMainFrame::TotalDomainsPane,
         [&opened] {
             // The dialog is rejected and changes nothing; the flag alone tells that it came up.
             AnswerNextModal<CAddDomainsDlg>([&opened](CAddDomainsDlg& dialog) {
                 opened = true;
                 dialog.reject();
             });
         }},
        {CMainFrame::QueuedPane,
         [&opened] {
             AnswerNextModal<CLookupDlg>([&opened](CLookupDlg& dialog) {
                 opened = true;
                 dialog.reject();
             });
         }},
        {CMainFrame::DatabaseTypePane, nullptr}, // the project information
    };
    for (const auto& c : cases) {
        // Reset on each turn, along with the messages below, so that what is found afterwards
        // comes from this click.
        opened = false;
        ui.prompter.messages.clear();
        // Set up before the click, because a modal dialog holds the click until it has been
        // answered.
        if (c.expectDialog)
            c.expectDialog();
        // The label of each pane carries the pane's number in its object name, which is how the
        // test finds it.
        auto* pane = f.findChild<QLabel*>(QStringLiteral("statusPane%1").arg(c.pane));
        ASSERT_NE(pane, nullptr);
        QTest::mouseClick(pane, Qt::LeftButton);
        if (c.expectDialog) {
            EXPECT_TRUE(opened) << c.pane;
        } else {
            ASSERT_EQ(ui.prompter.messages.size(), 1U);
            EXPECT_TRUE(
                ui.prompter.messages[0].text.contains(QStringLiteral("Project Information")));
        }
    }
}

TEST_F(MainFrameTest, SaveAsKeepsTheSelectedDomain)
{
    start();
    dialogs.name = QStringLiteral("Alpha");
    frame->OnNewProject();
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("c.com"), QStringLiteral("b.com")});
    CDomainListView* list = frame->domainListView();
    // The row number is the reference for both rounds, so the selection is made once, before the
    // first Save As.
    list->SelectOnly(1);
    // The project's file changes with each Save As; the list's update after
    // it keeps the selected domain.
    for (const char* name : {"Beta", "Gamma"}) {
        SCOPED_TRACE(name);
        dialogs.name = QString::fromLatin1(name);
        // Save As takes its name from the scripted dialogs, so the name is replaced before the
        // command is triggered.
        ASSERT_TRUE(TriggerCommand(frame->commands(), 2209));
        ASSERT_EQ(app->document()->title(), dialogs.name);
        // The update of all views is sent by hand, so the list has certainly been through one
        // before its selection is read.
        doc().UpdateAllViews(ViewUpdateHint::All);
        EXPECT_EQ(list->GetSingleSelection(), 1);
    }
}
