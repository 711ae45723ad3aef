#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "lookup/LookupEngine.h"
#include "platform/RegistryProfile.h"
#include "shell/CCustomizeCommandBarsDlg.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameListServices.h"
#include "shell/KestravaProjectDocument.h"
#include "shell/RibbonBar.h"
#include "shell/RibbonHost.h"
#include "uikit/DefaultWindowRect.h"
#include "uikit/propertygrid/CXTPPropertyGridEx.h"
#include "uikit/propertygrid/PropertyGridItem.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/CSetupDomainColumnsDlg.h"
#include "views/domainlist/DomainViewTable.h"
#include "views/frame/CMainFrame.h"
#include "views/frame/MainFrameComponents.h"
#include "views/settings/CGenericSetupDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QDockWidget>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace {

const QString kMainFrameRibbonSettings = QStringLiteral("Settings");

/// The main frame as the program starts it, with "Use Ribbon" as given.
class MainFrameRibbonTest : public MainFrameFixture
{
protected:
    MainFrameRibbonTest() : MainFrameFixture(When::StartLater) {}
    void toggleRibbon()
    {
        TriggerCommand(frame->commands(), 32964);
        QCoreApplication::processEvents();
    }
};

/// Commands a person must find in either form of the bars: project,
/// domain, lookup, view, pane, setup and help commands.
constexpr int kMustReach[] = {57600, 57601, 57603, 2209,  2116,  1430,  32775, 32776, 32780,
                              32781, 32782, 32783, 32784, 32785, 32796, 32797, 32799, 32798,
                              32800, 32801, 32802, 32803, 32807, 32813, 32814, 2208,  32853,
                              32849, 32915, 32965, 32857, 32918, 2112,  2114,  57664};

TEST_F(MainFrameRibbonTest, SwitchingKeepsEveryCommandReachable)
{
    CMainFrame& f = start(0);
    ASSERT_EQ(f.ribbon(), nullptr);
    const QList<int> classic = RibbonHost::ClassicCommands(f);
    for (const int id : kMustReach)
        EXPECT_TRUE(classic.contains(id)) << "classic " << id;

    toggleRibbon();
    ASSERT_NE(f.ribbon(), nullptr);
    EXPECT_EQ(GetProfileInt(kMainFrameRibbonSettings, QStringLiteral("Use Ribbon"), 0), 1);
    EXPECT_TRUE(f.menuBar()->isHidden());
    for (const QToolBar* bar : f.findChildren<QToolBar*>())
        EXPECT_EQ(bar->isHidden(), bar->objectName() != QStringLiteral("The Ribbon"))
            << bar->objectName().toStdString();
    const QList<int> ribbon = f.ribbon()->reachableCommands();
    for (const int id : classic)
        EXPECT_TRUE(ribbon.contains(id)) << "ribbon lacks " << id;

    toggleRibbon();
    EXPECT_EQ(f.ribbon(), nullptr);
    EXPECT_EQ(f.findChild<QToolBar*>(QStringLiteral("The Ribbon")), nullptr);
    EXPECT_FALSE(f.menuBar()->isHidden());
    EXPECT_FALSE(f.findChild<QToolBar*>(QStringLiteral("Standard"))->isHidden());
    EXPECT_FALSE(f.findChild<QToolBar*>(QStringLiteral("Setup"))->isHidden());
    EXPECT_EQ(RibbonHost::ClassicCommands(f), classic);
}

TEST_F(MainFrameRibbonTest, SettingsDialogSwitchesTheBarsWhenUseRibbonChanged)
{
    const struct
    {
        int atStart;
        const char* chosen; // the dialog's "Use Ribbon"; null: left alone
        bool ribbonAfter;
    } cases[] = {
        {0, "true", true},
        {1, "false", false},
        {0, nullptr, false},
        {1, "true", true},
    };
    for (const auto& c : cases) {
        CMainFrame& f = start(c.atStart);
        f.commands().updateAll();
        QAction* toggle = f.commands().action(32964);
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_EQ(toggle->isChecked(), c.atStart != 0);
        const char* chosen = c.chosen;
        AnswerNextModal<CGenericSetupDlg>([chosen](CGenericSetupDlg& dialog) {
            if (chosen) {
                PropertyGridItem* item = dialog.grid()->FindItem(QStringLiteral("Use Ribbon"));
                ASSERT_NE(item, nullptr);
                item->setValue(QString::fromLatin1(chosen));
                PropertyGridNotice notice;
                notice.item = item;
                dialog.grid()->notify(GridValueChanged, notice);
            }
            dialog.accept();
        });
        TriggerCommand(f.commands(), 2208);
        EXPECT_EQ(f.ribbon() != nullptr, c.ribbonAfter)
            << c.atStart << " " << (chosen ? chosen : "-");
        EXPECT_EQ(f.menuBar()->isHidden(), c.ribbonAfter);
        f.commands().updateAll();
        EXPECT_EQ(toggle->isChecked(), c.ribbonAfter);
    }
}

TEST_F(MainFrameRibbonTest, RibbonHasItsTabsSystemMenuAndShortCaptions)
{
    CMainFrame& f = start(1);
    RibbonBar* bar = f.ribbon();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->tabCount(), 3);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("Domain Manager"));
    EXPECT_EQ(bar->tabText(1), QStringLiteral("Output"));

    // The File menu ends with Send To Tray, a separator, Customize and Exit.
    ASSERT_NE(bar->systemMenu(), nullptr);
    const QList<QAction*> items = bar->systemMenu()->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(CommandIdOf(items[items.size() - 4]), 1430);
    EXPECT_TRUE(items[items.size() - 3]->isSeparator());
    EXPECT_EQ(CommandIdOf(items[items.size() - 2]), RibbonHost::kCustomize);
    EXPECT_EQ(items.last()->text(), QStringLiteral("E&xit"));

    const std::pair<int, const char*> captions[] = {
        {32799, "Stop All"}, {32775, "Add"}, {32974, "API Import"}, {1455, "Selected Rows"}};
    for (const auto& [id, caption] : captions) {
        QToolButton* button = bar->findButton(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text(), QString::fromLatin1(caption)) << id;
    }
    // The button shows the action's state; it keeps no state of its own.
    QAction* remove = f.commands().action(32780);
    remove->setEnabled(false);
    EXPECT_FALSE(bar->findButton(32780)->isEnabled());
    remove->setEnabled(true);
    EXPECT_TRUE(bar->findButton(32780)->isEnabled());
}

TEST_F(MainFrameRibbonTest, GroupsFitTheWindowAndFollowItsWidth)
{
    CMainFrame& f = start(1);
    f.show();
    RibbonBar* bar = f.ribbon();
    ASSERT_NE(bar, nullptr);
    auto* tabs = bar->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    const auto settle = [] {
        for (int round = 0; round < 5; ++round) // each level of the layout posts to the next
            QCoreApplication::processEvents();
    };
    // Every group of every tab is shown whole inside the window; the number
    // of groups in their large form.
    const auto checkFits = [&](const char* when) {
        SCOPED_TRACE(when);
        int large = 0;
        for (int tab = 0; tab < bar->tabCount(); ++tab) {
            SCOPED_TRACE(bar->tabText(tab).toStdString());
            tabs->setCurrentIndex(tab);
            settle();
            int wanted = 0;
            for (RibbonGroup* group : bar->groups(tab)) {
                wanted += group->sizeHint().width();
                large += group->form() == RibbonGroup::Form::Large ? 1 : 0;
                const QPoint right = group->mapTo(&f, QPoint(group->width(), 0));
                EXPECT_LE(right.x(), f.width()) << group->caption().toStdString();
            }
            EXPECT_LE(wanted, f.width());
        }
        tabs->setCurrentIndex(0);
        settle();
        return large;
    };
    settle();
    ASSERT_EQ(f.size(), GetDefaultWindowRect().size());
    const int atDefault = checkFits("default size");

    f.resize(1800, f.height());
    EXPECT_GT(checkFits("wide"), atDefault);
    f.resize(640, f.height());
    EXPECT_LE(checkFits("narrow"), atDefault);

    // A collapsed group drops its controls down; using one closes the drop-down.
    RibbonGroup* views = nullptr;
    for (RibbonGroup* group : bar->groups(0))
        if (group->caption() == QStringLiteral("Views"))
            views = group;
    ASSERT_NE(views, nullptr);
    ASSERT_EQ(views->form(), RibbonGroup::Form::Collapsed);
    QToolButton* padToggle = bar->findButton(32813);
    ASSERT_NE(padToggle, nullptr);
    EXPECT_FALSE(padToggle->isVisible());
    views->collapsedButton()->click();
    auto* popup = views->findChild<QFrame*>(QStringLiteral("groupPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(padToggle->isVisible());
    const bool padOpen = f.dockingPane(132)->isVisible();
    padToggle->click();
    EXPECT_NE(f.dockingPane(132)->isVisible(), padOpen);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(padToggle->isVisible()) << "the controls went back into the collapsed group";
}

TEST_F(MainFrameRibbonTest, ViewsComboFollowsAndSwitchesTheView)
{
    CMainFrame& f = start(1);
    QComboBox* combo = f.viewsCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 7);
    const std::pair<int, int> views[] = {{32801, 3}, {32802, 1}, {32809, 6}, {32810, 0}};
    for (const auto& [id, index] : views) {
        f.SelectViewById(id);
        EXPECT_EQ(combo->currentIndex(), index) << id;
    }
    const std::pair<int, int> picks[] = {{2, 32803}, {4, 32807}, {0, 32800}};
    for (const auto& [index, id] : picks) {
        Q_EMIT combo->activated(index);
        EXPECT_EQ(f.domainListView()->GetSectionName(), GetDomainViewName(id)) << index;
    }
    toggleRibbon(); // classic bars have no combo
    EXPECT_EQ(f.viewsCombo(), nullptr);
}

TEST_F(MainFrameRibbonTest, AlphabetGalleryFiltersTheList)
{
    CMainFrame& f = start(1);
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("9x.com")});
    auto* gallery = f.findChild<QWidget*>(QStringLiteral("alphabetGallery"));
    ASSERT_NE(gallery, nullptr);
    const auto click = [gallery](int item) {
        for (QToolButton* button : gallery->findChildren<QToolButton*>())
            if (button->property("galleryItem").toInt() == item)
                button->click();
    };
    const std::pair<int, int> cases[] = {{1, 1}, {26, 1}, {25, 0}, {27, 3}};
    for (const auto& [item, rows] : cases) {
        click(item);
        EXPECT_EQ(f.domainListView()->GetItemCount(), rows) << item;
    }
}

TEST_F(MainFrameRibbonTest, QuickAccessRowIsCustomisedAndKept)
{
    CMainFrame& f = start(1);
    EXPECT_TRUE(f.ribbon()->quickAccess().isEmpty());
    {
        CCustomizeCommandBarsDlg dialog(f.commands(), f.ribbon(), &f);
        dialog.setCurrentPage(CCustomizeCommandBarsDlg::QuickAccessPage);
        EXPECT_EQ(dialog.currentPage(), CCustomizeCommandBarsDlg::QuickAccessPage);
        dialog.resetQuickAccess();
        EXPECT_EQ(f.ribbon()->quickAccess(), (QList<int>{57603, 32775, 57607}));
        QListWidget* all = dialog.commandList();
        for (int i = 0; i < all->count(); ++i)
            if (all->item(i)->data(Qt::UserRole).toInt() == 32799)
                all->setCurrentRow(i);
        dialog.addSelectedToQuickAccess();
        dialog.addSelectedToQuickAccess(); // a command shows once
        dialog.quickAccessList()->setCurrentRow(1);
        dialog.removeSelectedFromQuickAccess();
    }
    const QList<int> expected{57603, 57607, 32799};
    EXPECT_EQ(f.ribbon()->quickAccess(), expected);

    // Rebuilt by a switch and after a restart, the row comes back.
    toggleRibbon();
    toggleRibbon();
    EXPECT_EQ(f.ribbon()->quickAccess(), expected);
    CMainFrame& again = start(1);
    EXPECT_EQ(again.ribbon()->quickAccess(), expected);

    // A damaged saved row keeps what it can.
    WriteProfileString(QStringLiteral("CommandBars"), QStringLiteral("QuickAccess"),
                       QStringLiteral("57603,x,-4,,32775"));
    EXPECT_EQ(RibbonHost::LoadQuickAccess(), (QList<int>{57603, 32775}));
}

TEST_F(MainFrameRibbonTest, SavedLayoutOfTheOtherFormIsIgnored)
{
    CMainFrame& f = start(0);
    TriggerCommand(f.commands(), 32814); // open the lookup-queue pane
    QCoreApplication::processEvents();
    TriggerCommand(f.commands(), 32813);
    QCoreApplication::processEvents();
    auto queueShown = [this] {
        return !frame->dockingPane(CMainFrame::kLookupQueuePane)->isHidden();
    };
    const bool shown = queueShown();
    stop(); // saves the classic layout

    // The classic layout comes back in the classic form ...
    start(0);
    EXPECT_EQ(queueShown(), shown);
    // ... and a toolbar hidden in the classic form stays hidden after a
    // start with the ribbon and the switch back.
    frame->findChild<QToolBar*>(QStringLiteral("Setup"))->hide();
    stop();
    start(1);
    stop(); // the ribbon form saves its layout, not the classic bars
    CMainFrame& classic = start(0);
    EXPECT_TRUE(classic.findChild<QToolBar*>(QStringLiteral("Setup"))->isHidden());
    EXPECT_FALSE(classic.menuBar()->isHidden());
}

TEST_F(MainFrameRibbonTest, CustomizeOpensOnThePageOfItsCommand)
{
    CMainFrame& f = start(0);
    CCustomizeCommandBarsDlg classic(f.commands(), nullptr, &f);
    classic.setCurrentPage(CCustomizeCommandBarsDlg::QuickAccessPage); // no ribbon, no row
    EXPECT_EQ(classic.currentPage(), CCustomizeCommandBarsDlg::OptionsPage);
    // A key belongs to one command.
    classic.assignShortcut(32782, QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    classic.assignShortcut(32784, QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    EXPECT_TRUE(f.commands().action(32782)->shortcut().isEmpty());
    EXPECT_EQ(f.commands().action(32784)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));
}

TEST_F(MainFrameRibbonTest, ShortcutsAssignedInTheDialogAreKeptAcrossARestart)
{
    const QKeySequence keys(QStringLiteral("Ctrl+Shift+D"));
    const QKeySequence newKeys = QKeySequence(QKeySequence::New);
    for (const int useRibbon : {0, 1}) {
        SCOPED_TRACE(useRibbon);
        WriteProfileString(QStringLiteral("Keyboard Shortcuts"), QStringLiteral("99999"),
                           QStringLiteral("Ctrl+K")); // a command this build lacks
        CMainFrame& f = start(useRibbon);
        ASSERT_EQ(f.commands().action(57600)->shortcut(), newKeys);
        {
            CCustomizeCommandBarsDlg dialog(f.commands(), f.ribbon(), &f);
            dialog.assignShortcut(32784, keys);           // a key the command lacked
            dialog.assignShortcut(57600, QKeySequence()); // a key taken away
        }
        CMainFrame& again = start(useRibbon);
        EXPECT_EQ(again.commands().action(32784)->shortcut(), keys);
        EXPECT_TRUE(again.commands().action(57600)->shortcut().isEmpty());
        // The window runs the key even when no shown menu holds the command.
        EXPECT_TRUE(again.actions().contains(again.commands().action(32784)));

        // Given back its own key, the command is no longer stored as changed.
        {
            CCustomizeCommandBarsDlg dialog(again.commands(), again.ribbon(), &again);
            dialog.assignShortcut(57600, newKeys);
            dialog.assignShortcut(32784, QKeySequence());
        }
        EXPECT_EQ(start(useRibbon).commands().action(57600)->shortcut(), newKeys);
        EXPECT_TRUE(frame->commands().action(32784)->shortcut().isEmpty());
    }
}

TEST_F(MainFrameRibbonTest, ProjectFromTheCommandLineGetsOneSetOfBars)
{
    const QString folder = dataDir.path() + QStringLiteral("/store/shop/");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRAVA_TEST_DATA "/documents/shop.Kvsa"),
                            folder + QStringLiteral("shop.Kvsa")));
    for (const int useRibbon : {0, 1, 0}) {
        SCOPED_TRACE(useRibbon);
        CMainFrame& f = start(useRibbon, {folder + QStringLiteral("shop.Kvsa")});
        ASSERT_EQ(app->document()->title(), QStringLiteral("shop"));
        QCoreApplication::processEvents();
        EXPECT_EQ(f.findChildren<QMenuBar*>().size(), 1);
        QStringList titles;
        for (const QAction* entry : f.menuBar()->actions())
            titles.append(entry->text());
        EXPECT_EQ(titles.size(), QSet<QString>(titles.begin(), titles.end()).size())
            << titles.join(u' ').toStdString();
        EXPECT_EQ(f.menuBar()->isHidden(), useRibbon != 0);
        int ribbons = 0;
        for (const QToolBar* bar : f.findChildren<QToolBar*>())
            ribbons += bar->objectName() == QStringLiteral("The Ribbon") ? 1 : 0;
        EXPECT_EQ(ribbons, useRibbon);
    }
}

/// The frame's list dialogs, answered from a script.
class ScriptedListDialogs final : public FrameListServices
{
public:
    using FrameListServices::FrameListServices;
    bool runColorsDialog(const QString& section, bool specialRows) override
    {
        asked.append(QStringLiteral("colours ") + section + (specialRows ? " special" : ""));
        return true;
    }
    std::optional<QString> runSetupColumnsDialog(const QString& section, const QString&,
                                                 const QString&, bool) override
    {
        asked.append(QStringLiteral("columns ") + section);
        return columns;
    }
    QStringList asked;
    std::optional<QString> columns; // none: Cancel
};

TEST_F(MainFrameRibbonTest, CustomViewMenusSetUpTheViewTheCombosShows)
{
    CMainFrame& f = start(1);
    ScriptedListDialogs dialogs(&f);
    struct Restore
    {
        ListFrameServices* before;
        ~Restore() { ListFrameServices::install(before); }
    } restore{ListFrameServices::install(&dialogs)};
    auto* setup = f.ribbon()->findChild<QToolButton*>(QStringLiteral("customViewSetup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->property("commandId").toInt(), CMainFrame::kCustomViewSetup);

    // Not on a custom view: the control refers to none and no menu opens.
    EXPECT_FALSE(setup->isEnabled());
    EXPECT_EQ(f.OnCustomViewMenu(f.ribbon()), 1);
    EXPECT_EQ(f.customViewPopup(), nullptr);

    struct Case
    {
        int view; // the view command shown
        const char* section;
        const char* columnsItem;
        const char* coloursItem;
    };
    const Case cases[] = {
        {32807, "Custom View - A", "Setup Columns For View A...",
         "Setup Colors & Font For View A..."},
        {32808, "Custom View - B", "Setup Columns For View B...",
         "Setup Colors & Font For View B..."},
        {32809, "Custom View - C", "Setup Columns For View C...",
         "Setup Colors & Font For View C..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        f.SelectViewById(c.view);
        EXPECT_TRUE(setup->isEnabled());
        EXPECT_EQ(f.OnCustomViewMenu(f.ribbon()), 1);
        QMenu* menu = f.customViewPopup();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions()[0]->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                  QString::fromLatin1(c.columnsItem));
        EXPECT_EQ(menu->actions()[1]->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                  QString::fromLatin1(c.coloursItem));
        dialogs.asked.clear();
        menu->actions()[1]->trigger();
        // The columns of the domain list have a dialog of their own.
        QString caption;
        AnswerNextModal<CSetupDomainColumnsDlg>([&caption](CSetupDomainColumnsDlg& dialog) {
            caption = dialog.windowTitle();
            dialog.reject();
        });
        menu->actions()[0]->trigger();
        EXPECT_EQ(dialogs.asked,
                  (QStringList{QStringLiteral("colours ") + c.section + " special"}));
        EXPECT_EQ(caption, QStringLiteral("Setup Columns [%1]").arg(QLatin1String(c.section)));
        menu->close();
    }

    // A view not on show is set up through its profile section; an empty
    // answer ("Reset to Defaults") stores the view's own columns.
    f.SelectViewById(32800);
    AnswerNextModal<CSetupDomainColumnsDlg>(
        [](CSetupDomainColumnsDlg& dialog) { dialog.resetButton().click(); });
    TriggerCommand(f.commands(), 32840);
    EXPECT_EQ(GetProfileString(QStringLiteral("Custom View - B"), QStringLiteral("Columns")),
              QStringLiteral("#:w70f,Domain:w200,Registrar:w120,Admin Email:w120,LookedUp:w130"));
    AnswerNextModal<CSetupDomainColumnsDlg>([](CSetupDomainColumnsDlg& dialog) {
        dialog.findColumnRow(QStringLiteral("Admin Email"))
            ->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Unchecked);
        dialog.OnOK();
    });
    TriggerCommand(f.commands(), 32840);
    EXPECT_EQ(GetProfileString(QStringLiteral("Custom View - B"), QStringLiteral("Columns")),
              QStringLiteral("#:w70f,Domain:w200,Registrar:w120,LookedUp:w130"));
}

} // namespace

namespace {

/// What a command run from the ribbon left behind: dialogs shown (and
/// closed by the script), messages, file choosers, the clipboard, written
/// files, queued lookups, and changes of the list, panes and window.
class RibbonRunObserver
{
public:
    RibbonRunObserver(CMainFrame& frame, ScopedUiFakes& ui) : m_frame(frame), m_fakes(ui) {}

    /// Runs `run`, closing every modal dialog and popup menu it opens
    /// without a choice, and describes what happened.
    QStringList observe(const std::function<void()>& run, const QString& savePath)
    {
        CKestravaDoc* doc = m_frame.domainListView()->GetDocument();
        doc->SetModifiedFlag(false);
        const size_t messages = m_fakes.prompter.messages.size();
        const qsizetype captions = m_fakes.fileDialogs.captions.size();
        const size_t urls = m_fakes.urlOpener.opened.size();
        const int queued = m_frame.engine().queue().count();
        const int rows = m_frame.domainListView()->GetItemCount();
        const QString view = m_frame.domainListView()->GetSectionName();
        const bool padShown = paneShown(132);
        const bool queueShown = paneShown(CMainFrame::kLookupQueuePane);
        m_fakes.clipboard.content.clear();
        m_fakes.fileDialogs.answers.clear();
        if (!savePath.isEmpty())
            m_fakes.fileDialogs.answers = {savePath};

        QStringList seen;
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen << QStringLiteral("menu");
                menu->close();
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                seen << QStringLiteral("dialog ") + QString::fromLatin1(modal->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        closer.start();
        run();
        QTest::qWait(50); // a popup menu does not wait for its choice
        closer.stop();

        for (size_t i = messages; i < m_fakes.prompter.messages.size(); ++i)
            seen << QStringLiteral("message ") + m_fakes.prompter.messages[i].text;
        for (qsizetype i = captions; i < m_fakes.fileDialogs.captions.size(); ++i)
            seen << QStringLiteral("chooser ") + m_fakes.fileDialogs.captions[i];
        if (!m_fakes.clipboard.content.isEmpty())
            seen << QStringLiteral("clipboard ") + m_fakes.clipboard.content;
        if (doc->IsModified())
            seen << QStringLiteral("modified");
        // The chooser's answer is typed without an extension: the file
        // written carries the dialog's own.
        if (QFile file(writtenFile(savePath)); file.open(QIODevice::ReadOnly)) {
            QTextStream text(&file); // finds the UTF-16 of the XML export by its mark
            seen << QStringLiteral("file ") + text.readAll();
            file.remove();
        }
        if (m_fakes.urlOpener.opened.size() > urls)
            seen << QStringLiteral("url");
        if (m_frame.engine().queue().count() > queued)
            seen << QStringLiteral("queued");
        if (m_frame.domainListView()->GetItemCount() != rows)
            seen << QStringLiteral("rows %1").arg(m_frame.domainListView()->GetItemCount());
        if (m_frame.domainListView()->GetSectionName() != view)
            seen << QStringLiteral("view ") + m_frame.domainListView()->GetSectionName();
        if (paneShown(132) != padShown || paneShown(CMainFrame::kLookupQueuePane) != queueShown)
            seen << QStringLiteral("pane");
        if (m_frame.isHidden())
            seen << QStringLiteral("hidden");
        return seen;
    }

private:
    static QString writtenFile(const QString& typed)
    {
        if (typed.isEmpty())
            return {};
        const QFileInfo info(typed);
        const QStringList found =
            info.dir().entryList({info.fileName() + QStringLiteral("*")}, QDir::Files);
        return found.isEmpty() ? QString() : info.dir().filePath(found.front());
    }

    bool paneShown(int pane) const
    {
        const QDockWidget* dock = m_frame.dockingPane(pane);
        return dock && !dock->isHidden();
    }

    CMainFrame& m_frame;
    ScopedUiFakes& m_fakes;
};

} // namespace

/// Every control of the ribbon's tabs and of its tab row, and every entry of
/// their drop-downs, runs its command: each row names what the command
/// shows or changes.
TEST_F(MainFrameRibbonTest, EveryControlOfTheRibbonRunsItsCommand)
{
    CMainFrame& f = start(1);
    f.show();
    RibbonBar* bar = f.ribbon();
    ASSERT_NE(bar, nullptr);
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
    CDomainListView& list = *f.domainListView();
    const auto selectB = [&list] {
        list.SelectOnly(list.FindRowByText(list.FindColumn(QStringLiteral("Domain")),
                                           QStringLiteral("b.com")));
    };
    const struct
    {
        int id;
        const char* sees;          // a line of what was seen starts with this
        const char* holds = "";    // and holds this
        bool save = false;         // the file chooser is answered with a new file
    } cases[] = {
        // Domain Manager: Projects.
        {57600, "dialog CProjectSaveAsDlg"},
        {57601, "dialog CProjectOpenDlg"},
        {57603, "dialog CProjectSaveAsDlg"}, // the new project has no name yet
        {2209, "dialog CProjectSaveAsDlg"},
        {2116, "dialog QMessageBox"}, // asks before the folder chooser
        {57607, "dialog QPrintDialog"},
        {57606, "dialog QPageSetupDialog"},
        // Add / Delete Domains.
        {32963, "rows 4"},
        {32775, "dialog CAddDomainsDlg"},
        {32776, "chooser "},
        {32974, "dialog "},
        {32780, "message Delete 'b.com' from the list?"},
        {32781, "message This will delete all domains"},
        // Domain Lookups.
        {32782, "queued"},
        {32784, "queued"},
        {32796, "dialog "},
        {32797, "queued"},
        {32799, "message Stop All Queued Lookups?"},
        {32798, "dialog "},
        // Views, Display.
        {32837, "view Custom View - A"},
        {9605, "menu"},
        {32813, "pane"},
        {32814, "pane"},
        {32871, "rows 1"},
        // Setup.
        {32853, "dialog CWhoisSetupDlg"},
        {32915, "dialog CPopWhoisDlg"},
        {32953, "modified"},
        {32954, "modified"},
        {2208, "dialog CGenericSetupDlg"},
        {1452, "dialog CSetupDomainColumnsDlg"},
        {32849, "dialog CAlertsSetupDlg"},
        {32889, "dialog CSetupDomainColumnsDlg"},
        // Output: Print, Copy To Clipboard, Export Selected, Export All.
        {57609, "dialog CListPrintPreviewDlg"},
        {32862, "clipboard b.com\r\n"},
        {32863, "clipboard a.com\r\nb.com\r\nc.com\r\n"},
        {1455, "clipboard ", "b.com"},
        {1454, "clipboard ", "c.com"},
        {32922, "file b.com", "", true},
        {2163, "file ", "b.com", true},
        {32909, "file <?xml version=\"1.0\" ?>", "<domain>b.com</domain>", true},
        {32923, "file a.com", "c.com", true},
        {2159, "file ", "c.com", true},
        {32910, "file <?xml version=\"1.0\" ?>", "<domain>c.com</domain>", true},
        // The tab row.
        {2281, "url"},
        {32965, "dialog CColorThemeDlg"},
        {1430, "message The window cannot be sent to the system tray"}, // none offscreen
        {2113, "url"},
        {2114, "url"},
        {2112, "url"},
        {57664, "dialog CCustomAboutDlg"},
    };

    // The table covers every command the tabs and the tab row hold.
    QSet<int> onRibbon;
    QList<QWidget*> controls;
    for (QWidget* widget : bar->findChildren<QWidget*>()) {
        const int id = widget->property("commandId").toInt();
        // The quick-access row holds commands of the tabs again.
        if (id == 0 || widget->parentWidget() == bar)
            continue;
        onRibbon.insert(id);
        controls << widget;
        if (auto* button = qobject_cast<QToolButton*>(widget); button && button->menu())
            for (const QAction* item : button->menu()->actions())
                onRibbon.insert(CommandIdOf(item));
    }
    QSet<int> listed;
    for (const auto& c : cases)
        listed.insert(c.id);
    EXPECT_EQ(onRibbon - listed, QSet<int>()) << "controls without a row";
    EXPECT_EQ(listed - onRibbon, QSet<int>()) << "rows without a control";

    // A control runs as a person uses it: a click on its button, the entry
    // of its drop-down, an entry of a combo, a typed name.
    const auto runner = [&](int id) -> std::function<void()> {
        for (QWidget* widget : controls) {
            if (widget->property("commandId").toInt() != id)
                continue;
            if (auto* button = qobject_cast<QToolButton*>(widget))
                return [button] { button->click(); };
            if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->isEditable())
                return [combo] {
                    combo->lineEdit()->setText(QStringLiteral("new.com"));
                    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
                };
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                return [combo] {
                    combo->setCurrentIndex(4); // "Custom View A"
                    Q_EMIT combo->activated(4);
                };
            if (id == 32871)
                return [widget] {
                    for (QToolButton* letter : widget->findChildren<QToolButton*>())
                        if (letter->text() == QStringLiteral("A"))
                            letter->click();
                };
        }
        for (QWidget* widget : controls) {
            auto* button = qobject_cast<QToolButton*>(widget);
            for (QAction* item : button && button->menu() ? button->menu()->actions()
                                                           : QList<QAction*>())
                if (CommandIdOf(item) == id)
                    return [item] { item->trigger(); };
        }
        return {};
    };

    const QString savePath = dataDir.path() + QStringLiteral("/ribbon-output");
    RibbonRunObserver observer(f, ui);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::function<void()> run = runner(c.id);
        ASSERT_TRUE(run);
        // Each control starts from the same list: all rows, b.com selected.
        if (list.GetItemCount() != 3 && c.id != 32871)
            doc().SelectDomainGroup(QStringLiteral("all domains"));
        selectB();
        f.commands().updateAll();
        const QStringList seen = observer.observe(run, c.save ? savePath : QString());
        const QString sees = QString::fromUtf8(c.sees);
        const QString holds = QString::fromUtf8(c.holds);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                                [&](const QString& line) {
                                    return line.startsWith(sees) && line.contains(holds);
                                }))
            << "saw: " << seen.join(QStringLiteral(" | ")).toStdString();
        if (f.isHidden())
            f.show();
        ASSERT_EQ(f.ribbon(), bar) << "the ribbon was rebuilt";
    }
}
