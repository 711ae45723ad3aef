/*
 * Drives the main frame by command id and checks which commands exist, when they are enabled and
 * what they do to the project, the lookup queue and the settings. Tests add domains, select rows
 * by name and trigger a command. Answers for dialogs, popup menus and questions are set before the
 * trigger, because those run inside it. Enabled states are read after the posted events have run,
 * since the frame refreshes them in its own update pass. One large table gives the expected state
 * of each listed command in seven situations, which a single test walks through in order.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"
#include "WhoisTestServer.h"

#include "domaindata/DomainChangeLog.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/IgnoredSiteIps.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/LookupEngine.h"
#include "lookup/WhoisServerTable.h"
#include "services/RegistrarName.h"
#include "shell/CCustomAboutDlg.h"
#include "platform/RegistryProfile.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "support/WaitUntil.h"
#include "uikit/list/CListColSetupDlg.h"
#include "uikit/CMultiRowEntryDlg.h"
#include "uikit/list/ListCommandIds.h"
#include "uikit/CPersistentComboBox.h"
#include "uikit/CSingleRowEntryDlg.h"
#include "views/adding/CAddDomainsDlg.h"
#include "views/domainlist/CDomainListView.h"
#include "views/frame/CMainFrame.h"
#include "views/settings/CWhoisSetupDlg.h"
#include "views/frame/MainCommandTable.h"
#include "views/frame/MainFrameComponents.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <array>
#include <functional>
#include <map>

namespace {

namespace Col = DomainTableColumns;

// Adds helpers for reading the lookup queue, a command's state and the selection to a frame that
// is already running.
class MainFrameCommandsTest : public MainFrameFixture
{
protected:
    QStringList queued() const
    {
        // One text per waiting lookup, in queue order, such as "dns::Quick.com::-". Lookups that
        // are already running aren't in it.
        QStringList out;
        for (int i = 0; i < frame->engine().queue().count(); ++i)
            out << frame->engine().queue().textAt(i);
        return out;
    }
    /// The state the frame gave the command on its own: no update pass is
    /// run by hand, only the events already posted.
    bool enabled(int id)
    {
        QCoreApplication::processEvents();
        return commands().action(id)->isEnabled();
    }
    /// With no program that can open what the command opens, the user is
    /// told why: the message starts with `start` and names `holds`.
    void expectToldWhenNothingOpens(int command, const QString& start, const QString& holds)
    {
        // The failure stays switched on after the helper returns, so a test calls it last.
        ui.urlOpener.fails = true;
        trigger(command);
        // The message list isn't cleared here, so the caller must not have caused a message
        // before.
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(start));
        EXPECT_TRUE(ui.prompter.messages[0].text.contains(holds));
    }
    /// Adds domains and selects the rows of the listed names.
    void selectDomains(const QStringList& all, const QStringList& selected)
    {
        // An empty first list adds nothing, so the same helper also changes the selection of rows
        // that are there already.
        AddDomains(doc(), all);
        CDomainListView* view = frame->domainListView();
        // Without this the new rows would join the earlier selection, because the select() below
        // adds to it.
        view->UnselectAll();
        for (const QString& name : selected) {
            // Rows are found by name and not by position, so the sort order and the filter of the
            // list don't matter as long as the domain is shown.
            const int row = view->FindRowByText(view->FindColumn(Col::Domain), name);
            ASSERT_GE(row, 0);
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
};

// Compares the command table, the registered commands and the list view with each other, so that
// an entry added to one of them and forgotten in another is noticed.
TEST_F(MainFrameCommandsTest, MenusInOrderAndEveryCommandRouted)
{
    QStringList menus;
    for (QAction* action : frame->menuBar()->actions())
        menus << action->text();
    ASSERT_GE(menus.size(), 6);
    // Only the first four menus have a fixed place; Lookups and Help merely have to be there.
    EXPECT_EQ(menus.mid(0, 4), (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                            QStringLiteral("&Manager"), QStringLiteral("&View")}));
    EXPECT_TRUE(menus.contains(QStringLiteral("&Lookups")));
    EXPECT_TRUE(menus.contains(QStringLiteral("&Help")));
    for (QAction* menu : frame->menuBar()->actions()) {
        const auto actions = menu->menu()->actions();
        // A set drops repeated pointers, so its size is smaller than the list's if one action was
        // put into the menu twice.
        const QSet<QAction*> unique(actions.begin(), actions.end());
        EXPECT_EQ(unique.size(), actions.size()) << "listed once: " << menu->text().toStdString();
    }

    CDomainListView* list = frame->domainListView();
    QSet<int> listRows;
    for (const MainCommand& command : MainCommandTable()) {
        ASSERT_TRUE(commands().contains(command.id)) << command.id;
        // A menu entry that runs nothing is a dead end.
        if (command.menu != CommandMenu::NoEntry) {
            EXPECT_TRUE(commands().hasHandler(command.id)) << command.id;
        }
        // These are the commands for which the table leaves the state to the list.
        if (command.rule == CommandRule::List)
            listRows.insert(command.id);
    }
    // The list's rule wins for a command it knows: the table says so, and
    // names no command the list would leave without a state.
    for (QAction* action : commands().actions()) {
        const int id = action->property("commandId").toInt();
        // The list answers with an optional, which is empty for a command it doesn't know. Whether
        // it knows the command has to agree with the table in both directions: a missing mark and
        // a surplus one both fail.
        EXPECT_EQ(list->IsCommandEnabled(id).has_value(), listRows.contains(id)) << id;
    }
    // Every lookup command of the engine reaches it.
    for (const int id : {1460,  32845, 32786, 32787, 32788, 32789, 32790, 32791, 32792,
                         32793, 32794, 32795, 32827, 32828, 32829, 32830, 32831, 32832,
                         32911, 32912, 32943, 32944, 32945, 32946, 32959, 32960})
        EXPECT_TRUE(commands().contains(id)) << id;
    EXPECT_NE(frame->quickAddBox(), nullptr);
}

TEST_F(MainFrameCommandsTest, QuickAddBoxAndViewMenuTexts)
{
    QComboBox* box = frame->quickAddBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lineEdit()->placeholderText(), QStringLiteral("New Domain To Add"));
    EXPECT_EQ(box->maximumWidth(), 130);
    EXPECT_EQ(commands().action(32813)->text().remove(QLatin1Char('&')),
              QStringLiteral("Domain Pad"));
    EXPECT_EQ(commands().action(32814)->text().remove(QLatin1Char('&')),
              QStringLiteral("Lookup Queue"));
    // Within one menu every mnemonic picks one entry ("&&" is a plain "&").
    const std::function<void(const QMenu&)> check = [&check](const QMenu& menu) {
        // Made anew for each menu, since the same mnemonic may be used again in a submenu.
        std::map<QChar, QString> keys;
        for (const QAction* action : menu.actions()) {
            const QString text = action->text();
            // Finds the first "&" that has no "&" before or after it. In "Save &As..." that is
            // position 5, so the key is "a"; in "A && B" neither sign matches and the entry has no
            // mnemonic.
            const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("(?<!&)&[^&]")));
            if (amp >= 0) {
                const QChar key = text.at(amp + 1).toLower();
                // emplace leaves the map alone when the key is taken, so the failure text can name
                // both entries that share it.
                EXPECT_TRUE(keys.emplace(key, text).second)
                    << menu.title().toStdString() << ": " << keys[key].toStdString() << " / "
                    << text.toStdString();
            }
            if (action->menu())
                check(*action->menu());
        }
    };
    for (QAction* menu : frame->menuBar()->actions())
        check(*menu->menu());
}

/// Once a popup menu is open, chooses its item with that text as a user
/// would: moves onto it and presses Enter.
static void ChooseFromNextPopup(const QString& text)
{
    // A popup menu holds its caller until it closes, so the choice has to come from a timer that
    // was started before the menu opens.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The timer is also the context object of the connection, so the lambda goes away together
    // with it.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No menu is open yet; the next tick looks again after 10 ms.
        if (menu == nullptr)
            return;
        // Stopped before the key press, since the chosen command may run events of its own and a
        // further tick would act on the next popup.
        timer->stop();
        // The timer is still in the middle of its own signal here, so it can't be deleted at once.
        timer->deleteLater();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                break;
            }
        }
        // If no entry has the text and none is active, Escape closes the menu, so the test goes on
        // and fails in its checks instead of hanging.
        QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
    });
    timer->start();
}

TEST_F(MainFrameCommandsTest, DomainListContextMenuRunsTheChosenCommand)
{
    selectDomains({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")},
                  {QStringLiteral("b.com")});
    // The list needs its geometry, since the click position is taken from the rectangle of a cell.
    frame->show();
    CDomainListView* view = frame->domainListView();
    const auto rightClick = [view] {
        // The point lies in the first row although b.com is selected. Only the context menu event
        // is sent, with no mouse press before it, so the selection stays as it was and the command
        // has to act on it.
        const QPoint at = view->visualRect(view->model()->index(0, 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    // A command of the frame.
    ChooseFromNextPopup(QStringLiteral("Set Write Protect Flag..."));
    // Returns after the menu has closed and the chosen command has run, so the data can be checked
    // straight away.
    rightClick();
    auto& data = doc().domainData();
    EXPECT_EQ(
        data.GetValue(data.FindDomainRow(QStringLiteral("b.com")), Col::WriteProtect).byteValue(),
        1);
    EXPECT_EQ(
        data.GetValue(data.FindDomainRow(QStringLiteral("a.com")), Col::WriteProtect).byteValue(),
        0);
    // A command of the list itself.
    ChooseFromNextPopup(QStringLiteral("&Select All"));
    rightClick();
    // One row was selected before, so three means that the list's own command was run from the
    // same menu.
    EXPECT_EQ(view->GetSelectedCount(), 3);
}

TEST_F(MainFrameCommandsTest, EnableRulesFollowTheList)
{
    // A short selection of commands with contrasting rules. 32957 stays false in the three states
    // because it wants exactly one selected row, and 32799 because nothing is queued yet.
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
    // Adds the rows and leaves them unselected, which moves the list to the second state.
    selectDomains({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")}, {});
    for (const auto& [id, states] : expected)
        EXPECT_EQ(enabled(id), states[1]) << id;
    // The domains are in the project by now, so only the selection changes.
    selectDomains({}, {QStringLiteral("a.com"), QStringLiteral("c.com")});
    for (const auto& [id, states] : expected)
        EXPECT_EQ(enabled(id), states[2]) << id;
    EXPECT_FALSE(enabled(32799));
    // Queuing a lookup has to enable the stop command without a change in the list or its
    // selection.
    trigger(32784); // DNS check of the selection
    EXPECT_TRUE(enabled(32799));
}

/// Whether a command is enabled in each state of the list, in this order:
/// an empty project; rows in the project that the filter hides all of; rows
/// shown, none selected; one selected; two selected; two selected with
/// lookups queued; two selected with a lookup running and none queued.
using States = std::array<bool, 7>;
// The constants below are the rules as rows of seven states; an index means the same situation in
// each of them.
constexpr States kEnabled{true, true, true, true, true, true, true};
constexpr States kSelection{false, false, false, true, true, true, true};
// True only at index 3, the one state with a single selected row; the two-row states have to
// switch such a command off.
constexpr States kOneRow{false, false, false, true, false, false, false};
constexpr States kManyRows{false, false, false, false, true, true, true};
// Differs from the next rule at index 1, where the project has rows but the filter hides them.
constexpr States kShownRows{false, false, true, true, true, true, true};
// Counts the rows of the project and not those on the screen, so it already holds while the filter
// shows nothing.
constexpr States kTableRows{false, true, true, true, true, true, true};
// False again at index 6, where the queue is empty but a lookup is still running; the next rule
// stays true there.
constexpr States kQueued{false, false, false, false, false, true, false};
constexpr States kQueuedOrRunning{false, false, false, false, false, true, true};
constexpr States kNever{false, false, false, false, false, false, false};

// Pairs a command id with the rule it is expected to follow.
struct CommandStates
{
    int id;
    States states;
};

/// Every command the frame handles, with when it is enabled; commands
/// without a rule are always enabled.
constexpr CommandStates kCommandStates[] = {
    // Project and application.
    {2201, kEnabled}, {2209, kEnabled}, {2277, kEnabled}, {2208, kEnabled}, {32964, kEnabled},
    {32967, kEnabled}, {32968, kEnabled}, {32973, kEnabled}, {32969, kEnabled},
    {32970, kEnabled}, {32971, kEnabled}, {32972, kEnabled}, {32979, kEnabled},
    {32932, kEnabled}, {32917, kNever}, // no change log was written
    {32915, kEnabled}, {32956, kOneRow}, {32974, kEnabled}, {57603, kEnabled},
    {2112, kEnabled}, {2114, kEnabled}, {2113, kEnabled}, {57664, kEnabled},
    // Domains and views.
    {32963, kEnabled}, {32775, kEnabled}, {32864, kEnabled}, {32776, kEnabled},
    {32779, kEnabled}, {32780, kSelection}, {1459, kSelection}, {32938, kSelection},
    {32781, kShownRows}, {32980, kShownRows}, {32957, kOneRow}, {57636, kEnabled},
    {32918, kEnabled}, {32810, kEnabled}, {32889, kEnabled}, {32811, kShownRows},
    {32839, kEnabled}, {32840, kEnabled}, {32841, kEnabled}, {32842, kEnabled},
    {32843, kEnabled}, {32844, kEnabled}, {32800, kEnabled}, {32801, kEnabled},
    {32802, kEnabled}, {32803, kEnabled}, {32804, kEnabled}, {32805, kEnabled},
    {32806, kEnabled}, {32807, kEnabled}, {32808, kEnabled}, {32809, kEnabled},
    {32941, kEnabled}, {32942, kEnabled}, {32837, kEnabled}, {32813, kEnabled},
    {32814, kEnabled}, {32812, kEnabled}, {32874, kEnabled}, {32871, kEnabled},
    {32822, kEnabled}, {32823, kEnabled}, {32824, kEnabled}, {32825, kEnabled},
    {32936, kEnabled}, // a double-click on a row
    // The domain list's own commands on the bars: copies, exports, printing,
    // re-parsing and its column set-up.
    {1452, kEnabled}, {1454, kShownRows}, {1455, kSelection}, {2159, kShownRows},
    {2163, kSelection}, {32862, kSelection}, {32863, kShownRows}, {32909, kSelection},
    {32910, kShownRows}, {32922, kSelection}, {32923, kShownRows}, {32953, kSelection},
    {32954, kSelection}, {57607, kEnabled}, {57608, kEnabled}, {57609, kEnabled},
    {57606, kEnabled},
    // Lookups.
    {32782, kSelection}, {1460, kSelection}, {32845, kSelection}, {32783, kShownRows},
    {32784, kSelection}, {32785, kShownRows}, {32797, kShownRows}, {32786, kSelection},
    {32787, kShownRows}, {32788, kSelection}, {32789, kShownRows}, {32790, kSelection},
    {32791, kShownRows}, {32792, kSelection}, {32793, kShownRows}, {32794, kShownRows},
    {32795, kShownRows}, {32827, kEnabled}, {32828, kEnabled}, {32829, kSelection},
    {32830, kShownRows}, {32831, kSelection}, {32832, kShownRows}, {32911, kSelection},
    {32912, kShownRows}, {32943, kShownRows}, {32944, kShownRows}, {32945, kShownRows},
    {32946, kShownRows}, {32959, kSelection}, {32960, kShownRows}, {32796, kShownRows},
    {32866, kShownRows},
    // Stop All also stops the running lookups; Stop Some only takes kinds
    // out of the queue.
    {32799, kQueuedOrRunning}, {32798, kQueued},
    // Setup and settings.
    {32853, kEnabled}, {32851, kSelection}, {32852, kSelection}, {32849, kEnabled},
    {32850, kEnabled}, {32872, kEnabled},
    // Editing the data of the selection.
    {32904, kEnabled}, {32906, kEnabled}, {32857, kSelection}, {32858, kSelection},
    {32859, kSelection}, {32870, kSelection},
    // Categories.
    {32903, kEnabled}, {32919, kEnabled}, {32846, kManyRows}, {32926, kOneRow},
    {32847, kSelection}, // its dialog has a form for one domain
    // Commands with no effect.
    {32975, kSelection}, {32949, kEnabled}, {32908, kEnabled}, {32907, kEnabled},
    {32914, kEnabled}, {32916, kEnabled}, {32958, kOneRow}, {32924, kEnabled},
    {2376, kEnabled}, {32868, kTableRows}, {32869, kTableRows}, {32867, kEnabled},
    {32966, kEnabled},
};

// Walks one frame through the seven states and compares the whole table in each. The states build
// on each other, so their order can't be changed.
TEST_F(MainFrameCommandsTest, EveryCommandIsEnabledAsItsRuleSays)
{
    // The first two names are the ones selected later; the third has a TLD that the last state
    // points to the silent server.
    const QStringList names{QStringLiteral("a.com"), QStringLiteral("b.com"),
                            QStringLiteral("c.zzs")};
    // A whois server on the loopback that takes the query and never answers.
    const QString silent = QStringLiteral("127.0.0.95");
    WhoisTestServer server(silent, 0, WhoisTestServer::replyThenHold(QByteArray()));
    ASSERT_TRUE(server.isListening());
    LookupEngine& engine = frame->engine();
    // Each entry holds a name for the failure text and the step that leads from the state before
    // it to its own.
    const std::array<std::pair<const char*, std::function<void()>>, 7> states = {{
        {"empty project", [] {}},
        {"every row filtered out",
         [&] {
             // The rows are added first and then hidden by a search for a word that none of the
             // names contains, which leaves a filled project and an empty list.
             AddDomains(doc(), names);
             WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"),
                                QStringLiteral("nowhere"));
             doc().SelectDomainGroup(QStringLiteral("Containing Word"));
             // An ASSERT in a lambda leaves only the lambda, so the checks of this state would
             // still run after a failure.
             ASSERT_EQ(frame->domainListView()->GetItemCount(), 0);
         }},
        {"rows, none selected", [&] { doc().SelectDomainGroup(QStringLiteral("all domains")); }},
        {"one selected", [&] { selectDomains({}, names.mid(0, 1)); }},
        {"two selected", [&] { selectDomains({}, names.mid(0, 2)); }},
        {"two selected, lookups queued", [&] { trigger(32784); }},
        {"two selected, a lookup running, none queued",
         [&] {
             // Takes out the DNS lookups of the state before, so that the running lookup is the
             // only one left.
             engine.RemoveQueuedLookups(QStringLiteral("all"));
             // The TLD is sent to the loopback address, and the port the server really listens on
             // is stored under that address, so the lookup never leaves the machine.
             WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zzs"), silent);
             CurrentCompanyStore()->writeInt(silent, QStringLiteral("Port"), server.port());
             ASSERT_TRUE(engine.QueueWhoisLookup(names[2], QStringLiteral("auto"), false, false));
             // The timer handler is called by hand to start the queued lookup, so the test doesn't
             // depend on the poll interval.
             frame->OnTimer(CTarnwickFrame::kLookupTimerId);
             // Once the query has arrived the lookup is certainly running, and it stays so because
             // the server doesn't answer.
             ASSERT_TRUE(waitUntil([&] { return server.queries().size() == 1; }));
             ASSERT_EQ(engine.queue().count(), 0);
             ASSERT_EQ(engine.runningLookups().count(), 1);
         }},
    }};
    for (size_t state = 0; state < states.size(); ++state) {
        states[state].second();
        // Lets the frame refresh its actions on its own; forcing an update here would hide a
        // change that the frame fails to notice.
        QCoreApplication::processEvents(); // the frame's own update pass
        for (const CommandStates& command : kCommandStates) {
            ASSERT_TRUE(commands().contains(command.id)) << command.id;
            EXPECT_EQ(commands().action(command.id)->isEnabled(), command.states[state])
                << command.id << ", " << states[state].first;
        }
    }
    // The running lookup would get no answer, so it is ended here, before the server goes out of
    // scope.
    engine.stopRunningLookups();
}

TEST_F(MainFrameCommandsTest, AboutOpensTheAboutBox)
{
    bool shown = false;
    AnswerNextModal<CCustomAboutDlg>([&shown](CCustomAboutDlg& about) {
        // The flag starts as false and is set within the answer, so it also shows that the box was
        // opened at all.
        shown = about.windowTitle().startsWith(QStringLiteral("About "));
        about.accept();
    });
    trigger(57664);
    EXPECT_TRUE(shown);
}

// The command opens the settings of the registrar's whois server for the selected domain, or says
// why there is none. This is repeated in seven views, since the outcome must not depend on the
// columns shown.
TEST_F(MainFrameCommandsTest, RegistrarWhoisSettingsInEveryView)
{
    const auto table = WhoisServerTable::current();
    ASSERT_NE(table, nullptr);
    const QString registrar = QStringLiteral("whois.registrar.example");
    // The server that belongs to an API profile; it is used when the domain has no whois server
    // stored but names such a profile.
    const QString byProfile = GetRegistrarDefaultWhoisServer(QStringLiteral("GoDaddy"));
    ASSERT_FALSE(byProfile.isEmpty());
    const QString notLookedUp = QStringLiteral("This domain has not been looked up yet.");
    const QString sameServer =
        QStringLiteral("This domain doesn't seem to have a separate registrar whois server.");
    const struct
    {
        const char16_t* domain;
        // A null pointer stands for the server that the table gives for the domain's TLD, which is
        // known only at run time.
        const char16_t* whoisServer;
        const char16_t* apiProfile;
        QString dialogServer; // empty: the message instead
        QString message;
    } cases[] = {
        {u"fresh.com", u"", u"", {}, notLookedUp},
        {u"thin.com", nullptr, u"", {}, sameServer}, // the registry's own server
        {u"thick.com", u"whois.registrar.example", u"", registrar, {}},
        {u"api.com", u"", u"GoDaddy", byProfile, {}},
    };
    QStringList names;
    for (const auto& c : cases)
        names << QString::fromUtf16(c.domain);
    AddDomains(doc(), names);
    auto& data = doc().domainData();
    for (const auto& c : cases) {
        const QString domain = QString::fromUtf16(c.domain);
        const int row = data.FindDomainRow(domain);
        // For thin.com the stored server is thereby the registry's own, so there is no separate
        // registrar server to set up.
        const QString server = c.whoisServer ? QString::fromUtf16(c.whoisServer)
                                             : table->GetWhoisServerForDomain(domain);
        data.SetValue(row, Col::WhoisServer, OleVariant::fromString(server));
        data.SetValue(row, Col::ApiProfile,
                      OleVariant::fromString(QString::fromUtf16(c.apiProfile)));
    }
    for (const int view : {32800, 32801, 32802, 32803, 32807, 32808, 32809}) {
        frame->SelectViewById(view);
        for (const auto& c : cases) {
            const QString domain = QString::fromUtf16(c.domain);
            // Selected again after the view was switched and for each case, with an empty first
            // list because the domains exist already.
            selectDomains({}, {domain});
            ui.prompter.messages.clear();
            QString opened;
            // An answer is registered only where a dialog is expected; in the other cases opened
            // stays empty and matches the empty dialogServer.
            if (!c.dialogServer.isEmpty()) {
                AnswerNextModal<CWhoisSetupDlg>([&opened](CWhoisSetupDlg& dialog) {
                    // The server is read from the dialog before it is rejected, so the settings
                    // stay unchanged for the next view.
                    opened = dialog.server;
                    dialog.reject();
                });
            }
            trigger(32852);
            EXPECT_EQ(opened, c.dialogServer) << view << " " << domain.toStdString();
            if (c.message.isEmpty()) {
                EXPECT_TRUE(ui.prompter.messages.empty()) << view;
            } else {
                ASSERT_EQ(ui.prompter.messages.size(), 1U) << view << " " << domain.toStdString();
                // Only the beginning is compared, because the message may go on after it.
                EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(c.message));
            }
        }
    }
}

// The news command has to be posted once, at the first lookup after start-up, and only if the
// setting is on.
TEST_F(MainFrameCommandsTest, FirstLookupAsksForTheNewsWhenStartUpSaysSo)
{
    int newsRequests = 0;
    for (const int onStartup : {0, 1}) {
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Check Product News on Startup"),
                        onStartup);
        // Called by hand after the setting was written, so each round counts as a new start.
        frame->OnStartupComplete();
        // Replaces the command's handler by a counter, so the news request is counted and not
        // carried out.
        commands().setHandler(32968, [&newsRequests] { ++newsRequests; });
        newsRequests = 0;
        // Each round gets a name of its own, n0.com and then n1.com, so there is a new row to
        // select.
        selectDomains({QStringLiteral("n%1.com").arg(onStartup)},
                      {QStringLiteral("n%1.com").arg(onStartup)});
        trigger(32784);
        // The second lookup must not ask again: the count stays at 1 with the setting on and at 0
        // with it off, which is just the value of onStartup.
        trigger(32784);
        QCoreApplication::processEvents(); // the posted command
        EXPECT_EQ(newsRequests, onStartup);
    }
}

TEST_F(MainFrameCommandsTest, SelectColumnsAndCopyOffersTheShownColumns)
{
    selectDomains({QStringLiteral("a.com"), QStringLiteral("b.com")}, {QStringLiteral("b.com")});
    CDomainListView* view = frame->domainListView();
    QStringList shown;
    for (int column = 0; column < view->GetColumnCount(); ++column) {
        QString title;
        view->GetColumnTitle(column, title);
        shown << title;
    }
    // The domain column and another one are needed below, and that other one may be at index 2.
    ASSERT_GE(shown.size(), 3);
    // Every column the copy can fill is offered and ticked, and no other;
    // the copy holds the columns left ticked.
    bool copyMode = false;
    QStringList offered;
    bool allTicked = true;
    // Picks a column besides the domain: normally the one at index 1, but if the domain is there,
    // the one at index 2.
    const QString second = shown.at(shown.indexOf(Col::Domain) == 1 ? 2 : 1);
    AnswerNextModal<CListColSetupDlg>([&](CListColSetupDlg& dialog) {
        // The same dialog also sets up the list's columns. For copying it has another title and
        // prompt and hides the width and freeze controls.
        copyMode = dialog.windowTitle().startsWith(QStringLiteral("Select Columns To Copy [")) &&
                   dialog.promptLabel().text() ==
                       QStringLiteral("Please select the columns you want to copy.") &&
                   dialog.widthEdit().isHidden() && dialog.freezeBox().isHidden();
        QListWidget& entries = dialog.checkList();
        for (int i = 0; i < entries.count(); ++i) {
            offered << entries.item(i)->text();
            // The tick is read before the line below changes it, so this records how the dialog
            // offered the entry.
            allTicked = allTicked && entries.item(i)->checkState() == Qt::Checked;
            const QString title = entries.item(i)->text();
            dialog.setEntryTicked(i, title == Col::Domain || title == second);
        }
        dialog.OnOK();
    });
    trigger(int(ListViewCommand::SelectColumnsSelectedRows));
    EXPECT_TRUE(copyMode);
    EXPECT_EQ(offered, shown);
    EXPECT_TRUE(allTicked);
    const QString secondText =
        view->GetCellText(view->GetSingleSelection(), view->FindColumn(second));
    // The line end is trimmed off and the rest is cut at commas. One selected row with two columns
    // gives two fields; a second row would add at least one more.
    const QStringList fields =
        ui.clipboard.content.trimmed().split(QLatin1Char(','), Qt::KeepEmptyParts);
    ASSERT_EQ(fields.size(), 2) << ui.clipboard.content.toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("b.com")));
    // An empty cell is copied as a pair of quotes and not as nothing.
    EXPECT_TRUE(fields.contains(secondText.isEmpty() ? QStringLiteral("\"\"") : secondText));
}

TEST_F(MainFrameCommandsTest, ToolbarButtonsFollowTheSelection)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    frame->show();
    QToolBar* bar = frame->findChild<QToolBar*>(QStringLiteral("Standard"));
    ASSERT_NE(bar, nullptr);
    // Gives the toolbar's widget for a command after the posted events have run, so the frame has
    // had the chance to update the button.
    const auto button = [bar, this](int id) {
        QCoreApplication::processEvents();
        return bar->widgetForAction(commands().action(id));
    };
    for (const int id : {32782, 32784})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
    CDomainListView* view = frame->domainListView();
    // A real click on the second row, so the selection comes from the list's own mouse handling.
    // It needs the frame to be shown, since the position is taken from the cell's rectangle.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_EQ(view->GetSingleSelection(), 1);
    for (const int id : {32782, 32784})
        EXPECT_TRUE(button(id)->isEnabled()) << id;
    // Rows going away take the selection and the buttons' state with them.
    doc().DeleteAllDomains();
    for (const int id : {32782, 32784})
        EXPECT_FALSE(button(id)->isEnabled()) << id;
}

TEST_F(MainFrameCommandsTest, BulkAddHoldsTheFrameLookupTimer)
{
    // An unusual interval, so the check at the end can tell that the timer came back with the
    // configured time.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Lookup Queue Poll Interval"), 700);
    frame->StartLookupTimer();
    bool runningDuringAdd = false;
    // Runs at each progress step of the import and remembers whether the timer was active at one
    // of them; a later step with a stopped timer doesn't clear it.
    ui.progress.onStep = [&] { runningDuringAdd = runningDuringAdd || frame->isTimerActive(); };
    importNames("one.com\ntwo.org\n");
    // The callback refers to a local variable, so it is taken off again before the test ends.
    ui.progress.onStep = nullptr;
    ASSERT_EQ(doc().domainData().GetRowCount(), 2);
    // Shows that progress was reported. Without a step the flag would be false simply because
    // nobody had looked.
    ASSERT_FALSE(ui.progress.percents.empty());
    EXPECT_FALSE(runningDuringAdd);
    EXPECT_TRUE(frame->isTimerActive());
    EXPECT_EQ(frame->timerInterval(), 700);
}

TEST_F(MainFrameCommandsTest, QuickAddAndImportQueueLookups)
{
    // A pasted address is cut down to its host, and the letter case typed is kept, so the row and
    // the queue both hold "Quick.com".
    frame->quickAddBox()->setEditText(QStringLiteral("https://Quick.com/x"));
    trigger(32963);
    EXPECT_GE(frame->domainListView()->FindRowByText(
                  frame->domainListView()->FindColumn(Col::Domain), QStringLiteral("Quick.com")),
              0);
    // Adding a domain queues two lookups for it, whois first and then DNS.
    EXPECT_EQ(queued(), (QStringList{QStringLiteral("whois::Quick.com::auto"),
                                     QStringLiteral("dns::Quick.com::-")}));

    importNames("one.com\ntwo.org\nbare\n");
    // The quick-added domain and two imported ones; "bare" has no TLD and isn't added.
    EXPECT_EQ(doc().domainData().GetRowCount(), 3);
    // Two lookups for each of the three domains make 6, so the skipped line queued nothing.
    EXPECT_EQ(queued().size(), 6);
}

TEST_F(MainFrameCommandsTest, AddDomainsDialogFromTheMenu)
{
    // With this setting off the domain is added but nothing goes into the queue, unlike in the
    // test above.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
    AnswerNextModal<CAddDomainsDlg>([](CAddDomainsDlg& dialog) {
        dialog.namesEdit()->setPlainText(QStringLiteral("typed.net"));
        dialog.OnOK();
    });
    trigger(32775);
    EXPECT_EQ(doc().domainData().GetRowCount(), 1);
    EXPECT_TRUE(queued().isEmpty());
}

TEST_F(MainFrameCommandsTest, DeleteAllAsksFirst)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    // The answers are used in order: the first trigger gets No and must leave both rows, the
    // second gets Yes and must delete them.
    ui.prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
    trigger(32781);
    EXPECT_EQ(doc().domainData().GetRowCount(), 2);
    trigger(32781);
    EXPECT_EQ(doc().domainData().GetRowCount(), 0);
    EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(
        QStringLiteral("This will delete all domains (across all categories) in the project.")));
    EXPECT_TRUE(ui.prompter.messages[0].defaultNo); // Enter alone deletes nothing
}

TEST_F(MainFrameCommandsTest, SaveAndHelpHaveTheirPlaces)
{
    QMenu* file = frame->menuBar()->actions().front()->menu();
    QStringList texts;
    for (const QAction* action : file->actions())
        texts << action->text();
    const qsizetype open = texts.indexOf(QStringLiteral("&Open..."));
    ASSERT_GE(open, 0);
    // Open, Save and Save As have to follow each other directly, with no separator between them.
    EXPECT_EQ(texts.mid(open, 3), (QStringList{QStringLiteral("&Open..."), QStringLiteral("&Save"),
                                               QStringLiteral("Save &As...")}));
    EXPECT_EQ(commands().action(57603)->shortcut(), QKeySequence(QKeySequence::Save));

    const QString store = dataDir.path() + QStringLiteral("/store/");
    // The project gets a place on disk, so saving doesn't have to ask for one; the empty message
    // list below confirms that no message appeared.
    ASSERT_TRUE(doc().NewProject(QStringLiteral("Kept"), store));
    AddDomains(doc(), {QStringLiteral("a.com")});
    // Marks the project as changed, so that the cleared flag after the command proves that the
    // save went through.
    doc().SetModifiedFlag();
    EXPECT_TRUE(enabled(57603));
    trigger(57603);
    EXPECT_FALSE(doc().IsModified());
    EXPECT_TRUE(ui.prompter.messages.empty());

    QStringList help;
    for (QAction* menu : frame->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Help"))
            for (const QAction* action : menu->menu()->actions())
                help << action->text();
    for (const char* text :
         {"Latest News...", "Home Page...", "Online Help...", "Product Extras...", "&About..."})
        EXPECT_TRUE(help.contains(QString::fromLatin1(text))) << text;
    // Online help opens an address through the opener; the list has exactly one entry, so the
    // earlier commands opened nothing.
    trigger(2114);
    ASSERT_EQ(ui.urlOpener.opened.size(), 1u);
    EXPECT_TRUE(ui.urlOpener.opened.front().toString().contains(QStringLiteral("docs")));
    EXPECT_TRUE(ui.prompter.messages.empty());

    // Without a browser the user is told, with the address.
    expectToldWhenNothingOpens(
        2114, QStringLiteral("Unable to open URL\nNo web browser could be started for "),
        QStringLiteral("docs"));
}

// The change log opens in the desktop's viewer; when none can be started the
// user is told, with the log's path.
TEST_F(MainFrameCommandsTest, ChangeLogOpensInTheDesktopViewerOrSaysWhyNot)
{
    // The command stays disabled until a change log exists, so an entry is written first and the
    // state is then read through the frame's own update.
    ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("Domain: a.com")));
    ASSERT_TRUE(enabled(32917));
    trigger(32917);
    ASSERT_EQ(ui.urlOpener.opened.size(), 1u);
    // The log is handed over as a local file address and not as a plain path, so the desktop picks
    // the viewer.
    EXPECT_EQ(ui.urlOpener.opened.front(), QUrl::fromLocalFile(DomainChangeLog::path()));
    EXPECT_TRUE(ui.prompter.messages.empty());

    expectToldWhenNothingOpens(
        32917, QStringLiteral("Unable to open the change log\nNo program could be started for "),
        DomainChangeLog::FileName());
}

TEST_F(MainFrameCommandsTest, ProjectInformationRendersItsMarkup)
{
    const QString store = dataDir.path() + QStringLiteral("/store/");
    // The name has an "&" on purpose: in rich text it has to be escaped, or it could be read as
    // the start of an entity.
    ASSERT_TRUE(doc().NewProject(QStringLiteral("A&B"), store));
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    trigger(32979);
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    const auto& shown = ui.prompter.messages.front();
    EXPECT_TRUE(shown.rich);
    // The text is written with tags that the message box doesn't know, so they have to be
    // translated and must not show up: <Bold> becomes <b>.
    for (const char* tag : {"<TextBlock>", "<Bold>", "<LineBreak/>"})
        EXPECT_FALSE(shown.text.contains(QLatin1String(tag))) << tag;
    EXPECT_TRUE(shown.text.contains(QStringLiteral("<b>A&amp;B</b>"))) << shown.text.toStdString();
    // The number of domains, set in bold like the project's name.
    EXPECT_TRUE(shown.text.contains(QStringLiteral("<b>2</b>")));
}

TEST_F(MainFrameCommandsTest, WriteProtectAndNotesOfTheSelection)
{
    // The selected rows have an unselected one between them, so a command that worked on a range
    // instead of the selection would be caught at b.com.
    selectDomains({QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")},
                  {QStringLiteral("a.com"), QStringLiteral("c.com")});
    trigger(32904);
    // Reads the flag by domain name, so the position of the row in the table doesn't matter.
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
        // The box starts empty, since none of the selected domains has notes yet.
        EXPECT_TRUE(dialog.textBox()->toPlainText().isEmpty());
        dialog.textBox()->setPlainText(QStringLiteral("renew"));
        dialog.OnOK();
    });
    trigger(32858);
    EXPECT_EQ(doc().GetDomainCell(QStringLiteral("c.com"), Col::NotesB), QStringLiteral("renew"));
    EXPECT_TRUE(doc().GetDomainCell(QStringLiteral("b.com"), Col::NotesB).isEmpty());

    // The counterpart of the command that set the flag; it works on the same selection, which the
    // notes dialog left alone.
    trigger(32906);
    EXPECT_EQ(flag("a.com"), 0);
}

// The command corrects the letter case of a name. Another name is refused, because the data stored
// with the domain belongs to the old one.
TEST_F(MainFrameCommandsTest, ModifyDomainNameChangesOnlyLetterCase)
{
    selectDomains({QStringLiteral("case.com")}, {QStringLiteral("case.com")});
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
        ui.prompter.messages.clear();
        AnswerNextModal<CSingleRowEntryDlg>([&c](CSingleRowEntryDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Domain"));
            dialog.combo()->setEditText(QString::fromUtf16(c.entry));
            dialog.OnOK();
        });
        trigger(32957);
        const QString message = QString::fromUtf16(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(ui.prompter.messages.empty());
        } else {
            ASSERT_EQ(ui.prompter.messages.size(), 1U);
            EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(message));
        }
        // The domain is the only one in the project, so it is in row 0 under the old name and the
        // new one.
        EXPECT_EQ(doc().domainData().GetString(0, Col::Domain), QString::fromUtf16(c.stored));
    }
}

TEST_F(MainFrameCommandsTest, AutoWhoisIntervalAndIgnoredAddresses)
{
    const QString alerts = QStringLiteral("Alert Settings");
    // Entering 90 switches the automatic lookup on and stores the interval. Entering 0 only
    // switches it off: the interval keeps the 90 from the first round, so the second round relies
    // on the first.
    for (const auto& [entry, on, interval] : {std::tuple{u"90", 1, 90}, std::tuple{u"0", 0, 90}}) {
        // The entry is copied under the same name because a structured binding can't be captured
        // directly before C++20.
        AnswerNextModal<CSingleRowEntryDlg>([entry = entry](CSingleRowEntryDlg& dialog) {
            dialog.combo()->setEditText(QString::fromUtf16(entry));
            dialog.OnOK();
        });
        trigger(32850);
        // The fallback of -1 is neither on nor off, so a setting that was never written fails the
        // check.
        EXPECT_EQ(GetProfileInt(alerts, QStringLiteral("Domain Whois"), -1), on);
        EXPECT_EQ(GetProfileInt(alerts, QStringLiteral("Whois Interval (min)"), -1), interval);
    }

    AnswerNextModal<CMultiRowEntryDlg>([](CMultiRowEntryDlg& dialog) {
        // Semicolons, commas and line ends all separate addresses here. The blank line and the
        // comma at the end must not produce empty entries, so three addresses remain.
        dialog.textBox()->setPlainText(QStringLiteral("10.0.0.1;10.0.0.2\n\n192.0.2.7,"));
        dialog.OnOK();
    });
    trigger(32872);
    EXPECT_EQ(*IgnoredSiteIps::snapshot(),
              (QStringList{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2"),
                           QStringLiteral("192.0.2.7")}));
    // The list is shared by the whole process and not owned by the frame, so it is emptied for the
    // tests that run afterwards.
    IgnoredSiteIps::replace({});
}

} // namespace
