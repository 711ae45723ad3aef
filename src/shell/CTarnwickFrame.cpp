/*
 * Runs the main window: commands and menus, docking panes, the tray icon, the frame timer and the
 * delivery of worker results. Create builds these parts in a fixed order and restores the saved
 * places, which closeEvent writes back. In between, the window is driven by commands from the
 * registry, by timer ticks that update the busy animation and run the HTTP queue, and by
 * OnWorkerMessage, which hands results to hooks. IsBusy feeds both the animation and the decision
 * whether the window may close. Several hooks, such as CreateDockingPanes and OnWhoisResult, hold
 * just a neutral default here.
 */
#include "shell/CTarnwickFrame.h"

#include "foundation/Folders.h"
#include "foundation/HiddenText.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/TextHelpers.h"
#include "lookup/LookupEngine.h"
#include "lookup/MxCheck.h"
#include "lookup/NetworkJobLists.h"
#include "lookup/CNetworkTests.h"
#include "lookup/PingTest.h"
#include "platform/MessagePrompter.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "platform/WorkerMessage.h"
#include "shell/CommandImages.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameCommand.h"
#include "shell/KeyboardShortcuts.h"
#include "shell/RibbonHost.h"
#include "shell/ProgramArt.h"
#include "shell/ProjectDocument.h"
#include "shell/WidgetProjectDialogs.h"
#include "uikit/DefaultWindowRect.h"
#include "uikit/CTWSplitterWnd.h"
#include "uikit/CMultiTabView.h"
#include "uikit/list/CXTListViewEx.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

namespace {

QPointer<CTarnwickFrame>& mainFrameSlot()
{
    static QPointer<CTarnwickFrame> frame;
    return frame;
}

/// Ticks of the lookup timer running now; a tick never nests in another.
int g_timerReentry = 0;

const QString kCommandBars = QStringLiteral("CommandBars");

} // namespace

// Commands are registered here and not in Create, so that the application can add its own handlers
// between the two. The timer is connected but does not run until Create starts it.
CTarnwickFrame::CTarnwickFrame(QWidget* parent)
    : QMainWindow(parent), m_commands(new CommandRegistry(this)), m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::CoarseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(kLookupTimerId); });
    registerCommands();
    registerLookCommands();
}

CTarnwickFrame::~CTarnwickFrame()
{
    // The icon is a child object and is deleted later than this body runs; hiding it takes it off
    // the tray at once.
    if (m_tray)
        m_tray->hide();
}

CTarnwickFrame* CTarnwickFrame::mainFrame()
{
    return mainFrameSlot().data();
}

void CTarnwickFrame::setMainFrame(CTarnwickFrame* frame)
{
    mainFrameSlot() = frame;
}

// Keeps a plain pointer without ownership, so the document must outlive its use here. With null
// the title is the product title alone.
void CTarnwickFrame::SetActiveDocument(ProjectDocument* document)
{
    m_document = document;
    UpdateFrameTitle();
}

void CTarnwickFrame::UpdateFrameTitle()
{
    const QString product = GetProductTitle();
    setWindowTitle(m_document ? m_document->title() + QStringLiteral(" - ") + product : product);
}

void CTarnwickFrame::SetProjectDialogs(ProjectDialogs* dialogs)
{
    m_dialogs = dialogs;
}

void CTarnwickFrame::SetOpenDocumentFile(std::function<bool(const QString&)> open)
{
    m_openDocumentFile = std::move(open);
}

void CTarnwickFrame::SetBackgroundWorkTest(std::function<bool()> test)
{
    m_backgroundWork = std::move(test);
}

// Dialogs given through SetProjectDialogs win; otherwise a set is built on first use and kept. Its
// callback looks at m_openDocumentFile when it runs, so an opener installed later still applies,
// and without one it reports false.
ProjectDialogs& CTarnwickFrame::projectDialogs()
{
    if (m_dialogs)
        return *m_dialogs;
    if (!m_ownDialogs) {
        m_ownDialogs = std::make_unique<WidgetProjectDialogs>(this, [this](const QString& path) {
            return m_openDocumentFile ? m_openDocumentFile(path) : false;
        });
    }
    return *m_ownDialogs;
}

// The order matters: the menus come before the saved shortcuts are applied to their commands, and
// bars and panes must exist before their layout is restored, because Qt matches them by object
// name. False from OnCreateClient or OnCreate ends the creation and is passed on to the caller.
bool CTarnwickFrame::Create(const CreateOptions& options)
{
    CreateMenus();
    createLookMenus();
    KeyboardShortcuts::Restore(*m_commands, *this);
    createStatusBar();
    if (!OnCreateClient())
        return false;
    // The pane layout also holds the bars' places; skipping the bars' saved
    // state puts them back where creation put them.
    std::vector<std::pair<QToolBar*, Qt::ToolBarArea>> defaultBars;
    // Noted before createDockingPanes, whose restoreState may move the bars.
    for (QToolBar* bar : findChildren<QToolBar*>())
        defaultBars.emplace_back(bar, toolBarArea(bar));
    createDockingPanes(options.skipPaneLayout);
    if (options.skipCommandBarState) {
        for (const auto& [bar, area] : defaultBars)
            addToolBar(area, bar);
    }
    restoreWindowState(options);
    setAcceptDrops(true);
    // Without a tray the rest of the creation still runs: the window gets
    // its title and the lookup timer either way.
    createTrayIcon();
    UpdateFrameTitle();
    StartFrameTimer(kDefaultTimerMs);
    if (!OnCreate())
        return false;
    applyLookAtCreation();
    PostCommand(CommandId(FrameCommand::HideQuickHelp));
    PostCommand(CommandId(FrameCommand::StartupComplete));
    return true;
}

// CreateMenus and createTrayIcon later fetch the data store, tray and exit actions by id alone and
// rely on the texts given here. FileNew and FileOpen get no handler in this class; the application
// sets those.
void CTarnwickFrame::registerCommands()
{
    CommandRegistry& c = *m_commands;
    c.action(CommandId(FrameCommand::SetDataStorePath), tr("Set Data Store Path..."));
    c.setHandler(CommandId(FrameCommand::SetDataStorePath), [this] { OnSetDataStorePath(); });
    c.setHandler(CommandId(FrameCommand::NewProject), [this] { OnNewProject(); });
    c.setHandler(CommandId(FrameCommand::OpenProject), [this] { OnOpenProject(); });
    c.action(CommandId(FrameCommand::RestoreWindow), tr("&Restore Window..."));
    // RestoreWindow and SendToTray share one toggle; m_inTray decides the direction.
    c.setHandler(CommandId(FrameCommand::RestoreWindow), [this] { OnToggleTray(); });
    c.action(CommandId(FrameCommand::SendToTray), tr("Send To Tray"));
    c.setHandler(CommandId(FrameCommand::SendToTray), [this] { OnToggleTray(); });
    c.action(CommandId(FrameCommand::TrayExit), tr("E&xit"));
    c.setHandler(CommandId(FrameCommand::TrayExit), [this] {
        // Queued, so the window closes after the menu that triggered the command has returned, not
        // in the middle of its handler.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
    c.setHandler(CommandId(FrameCommand::StartupComplete), [this] { OnStartupComplete(); });
    c.action(RibbonHost::kCustomizeQuickAccess, tr("&Customize Quick Access Toolbar..."));
    c.setHandler(RibbonHost::kCustomizeQuickAccess, [this] { CustomizeCommandBars(0); });
    c.setHandler(CommandId(FrameCommand::ClearHttpQueue), [this] { m_httpQueue.clear(); });
    c.setUpdateHandler(CommandId(FrameCommand::ClearHttpQueue),
                       [this](QAction& a) { a.setEnabled(!m_httpQueue.isEmpty()); });
}

void CTarnwickFrame::CreateMenus()
{
    CommandRegistry& c = *m_commands;
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* newAction = c.action(CommandId(FrameCommand::FileNew), tr("&New"));
    newAction->setShortcut(QKeySequence::New);
    QAction* openAction = c.action(CommandId(FrameCommand::FileOpen), tr("&Open..."));
    openAction->setShortcut(QKeySequence::Open);
    QAction* saveAction = c.action(CommandId(FrameCommand::FileSave), tr("&Save"));
    saveAction->setShortcut(QKeySequence::Save);
    file->addAction(newAction);
    file->addAction(openAction);
    file->addAction(saveAction);
    file->addAction(c.action(CommandId(FrameCommand::SaveProjectAs), tr("Save &As...")));
    c.setHandler(CommandId(FrameCommand::SaveProjectAs), [this] { SaveProjectAs(); });
    // The application fills the recent projects in; until it does they are
    // hidden, and so is the separator that would stand alone.
    file->addSeparator();
    // The ids run on from RecentFile1 without a gap; the application registers its handlers with
    // the same arithmetic.
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* recent = c.action(CommandId(FrameCommand::RecentFile1) + i);
        recent->setVisible(false);
        file->addAction(recent);
    }
    file->addSeparator();
    file->addAction(c.action(CommandId(FrameCommand::SetDataStorePath)));
    file->addAction(c.action(CommandId(FrameCommand::SendToTray)));
    file->addSeparator();
    file->addAction(c.action(CommandId(FrameCommand::TrayExit)));
    // Update handlers run whenever the menu is about to open, so the recent entries show the list
    // as it is at that moment.
    connect(file, &QMenu::aboutToShow, &c, &CommandRegistry::updateAll);
}

void CTarnwickFrame::createStatusBar()
{
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setContentsMargins(8, 1, 2, 1);
    statusBar()->addWidget(m_message, 1);
    statusBar()->setMinimumHeight(22);
    m_animation = new QProgressBar(this);
    m_animation->setFixedSize(48, 12);
    m_animation->setTextVisible(false);
    m_animation->setRange(0, 1);
    m_animation->setValue(0);
    statusBar()->addPermanentWidget(m_animation);
}

// Ends early when CreateDockingPanes declines, as the default does, and then no saved layout is
// applied. The quick help pane is added before restoreState, which can place just the panes that
// exist. The layout is binary and is kept in the profile as Base64 text.
void CTarnwickFrame::createDockingPanes(bool skipLayout)
{
    if (!CreateDockingPanes())
        return;
    QDockWidget* help = AddDockingPane(kQuickHelpPane, tr("Quick Help"), Qt::BottomDockWidgetArea);
    help->resize(250, 220);
    if (skipLayout)
        return;
    const QByteArray layout = QByteArray::fromBase64(
        ProfileRegistry::application()
            ->readString(QStringLiteral("NormalLayout"), QStringLiteral("State"))
            .toLatin1());
    // A layout that does not fit, or was left by the other form of the
    // command bars, is ignored as a whole.
    if (!layout.isEmpty())
        restoreState(layout, commandBarsMode());
}

QDockWidget* CTarnwickFrame::AddDockingPane(int paneId, const QString& title,
                                            Qt::DockWidgetArea area)
{
    auto* pane = new QDockWidget(title, this);
    // The name keys the pane in the saved layout.
    pane->setObjectName(QStringLiteral("Pane") + QString::number(paneId));
    pane->setProperty("paneId", paneId);
    pane->setWindowIcon(PaneImage(paneId));
    addDockWidget(area, pane);
    // The content is built when a pane first becomes visible, so a pane that stays hidden costs no
    // window.
    connect(pane, &QDockWidget::visibilityChanged, this, [this, pane, paneId](bool visible) {
        if (visible)
            attachPaneWindow(pane, paneId);
    });
    return pane;
}

// A dock widget without the property reads as 0, so a usable pane id is nonzero. Null when no pane
// matches.
QDockWidget* CTarnwickFrame::dockingPane(int paneId) const
{
    for (QDockWidget* pane : findChildren<QDockWidget*>()) {
        if (pane->property("paneId").toInt() == paneId)
            return pane;
    }
    return nullptr;
}

// May run at each change of visibility: a pane that already has a widget is left alone. When
// CreatePaneWindow gives null, the pane stays empty and is tried again the next time it shows.
void CTarnwickFrame::attachPaneWindow(QDockWidget* pane, int paneId)
{
    if (pane->widget())
        return;
    if (paneId == kQuickHelpPane) {
        AttachHelpView();
        return;
    }
    if (QWidget* window = CreatePaneWindow(paneId))
        pane->setWidget(window);
}

void CTarnwickFrame::restoreWindowState(const CreateOptions& options)
{
    const auto store = ProfileRegistry::application();
    const QByteArray geometry = QByteArray::fromBase64(
        store->readString(kSettingsSection, QStringLiteral("Window Position")).toLatin1());
    // The first start (or a stored place that no longer fits) takes the
    // default place on the primary screen.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        setGeometry(GetDefaultWindowRect());
    if (options.skipCommandBarState)
        return;
    // Command bars keep their side and visibility, by name.
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        const QStringList saved =
            store->readString(kCommandBars, bar->objectName()).split(QLatin1Char(','));
        // The stored form is area and visibility, such as "4,1" for a visible bar at the top
        // (Qt::TopToolBarArea is 4). An entry without exactly two parts, for instance an empty
        // one, is skipped. An unknown area leaves the bar on its side, but its visibility is still
        // applied.
        if (saved.size() != 2)
            continue;
        const auto area = static_cast<Qt::ToolBarArea>(saved[0].toInt());
        if (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea ||
            area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea)
            addToolBar(area, bar);
        bar->setVisible(saved[1] == QStringLiteral("1"));
    }
}

void CTarnwickFrame::saveWindowState()
{
    const auto store = ProfileRegistry::application();
    // The ribbon hides the classic bars: their saved places stay as the
    // classic form left them.
    for (const QToolBar* bar : findChildren<QToolBar*>()) {
        if (bar->objectName().isEmpty() || commandBarsMode() != 0)
            continue;
        // isVisibleTo asks for the bar's own state, so a bar counts as shown even while the whole
        // window is hidden in the tray.
        store->writeString(kCommandBars, bar->objectName(),
                           QString::number(int(toolBarArea(bar))) + QLatin1Char(',') +
                               QLatin1Char(bar->isVisibleTo(this) ? '1' : '0'));
    }
    store->writeInt(kCommandBars, QStringLiteral("Count"), int(findChildren<QToolBar*>().size()));
    // Without panes the stored layout is left as it is and not overwritten by one that knows no
    // panes.
    if (!findChildren<QDockWidget*>().isEmpty())
        store->writeString(QStringLiteral("NormalLayout"), QStringLiteral("State"),
                           QString::fromLatin1(saveState(commandBarsMode()).toBase64()));
    store->writeString(kSettingsSection, QStringLiteral("Window Position"),
                       QString::fromLatin1(saveGeometry().toBase64()));
}

// Any nonzero setting counts as 1. The result is also the version number given to saveState and
// restoreState, which is how Qt comes to refuse a layout saved under the other form.
int CTarnwickFrame::commandBarsMode()
{
    return ProfileRegistry::application()->readInt(kSettingsSection, QStringLiteral("Use Ribbon"),
                                                   0) != 0
               ? 1
               : 0;
}

void CTarnwickFrame::SetTrayAvailability(std::function<bool()> available)
{
    m_trayAvailable = std::move(available);
}

bool CTarnwickFrame::isTrayAvailable() const
{
    return m_trayAvailable ? m_trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

// When there is no tray at this point, m_tray stays null for good and OnToggleTray refuses to hide
// the window.
bool CTarnwickFrame::createTrayIcon()
{
    if (!isTrayAvailable())
        return false;
    m_tray = new QSystemTrayIcon(ProgramIcon(), this);
    m_tray->setToolTip(GetProductTitle());
    // setContextMenu does not take ownership, so the window is made the menu's parent.
    auto* menu = new QMenu(this);
    menu->addAction(m_commands->action(CommandId(FrameCommand::RestoreWindow)));
    menu->addAction(m_commands->action(CommandId(FrameCommand::TrayExit)));
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick)
                    m_commands->execute(CommandId(FrameCommand::RestoreWindow));
            });
    // The icon shows only while the window is in the tray.
    m_tray->hide();
    return true;
}

void CTarnwickFrame::PostCommand(int id)
{
    m_commands->post(id);
}

void CTarnwickFrame::SetStatusMessage(const QString& text)
{
    if (m_message)
        m_message->setText(text);
}

QString CTarnwickFrame::statusMessage() const
{
    return m_message ? m_message->text() : QString();
}

// The label is built on first use, placed at index 0 ahead of the status message, and reused until
// HideBanner deletes it. An empty text is replaced by the result of DecodeRegistryKeyText().
void CTarnwickFrame::ShowBanner(const QString& text)
{
    QString shown = text.isEmpty() ? DecodeRegistryKeyText() : text;
    RemoveBlocks(shown, QStringLiteral("<"), QStringLiteral(">"));
    if (!m_banner) {
        m_banner = new QLabel(this);
        m_banner->setTextFormat(Qt::PlainText);
        QFont bold = m_banner->font();
        bold.setBold(true);
        m_banner->setFont(bold);
        statusBar()->insertWidget(0, m_banner);
    }
    m_banner->setText(shown);
    m_banner->show();
}

void CTarnwickFrame::HideBanner()
{
    if (!m_banner)
        return;
    // removeWidget takes the label off the bar without deleting it, hence the delete. The null
    // pointer then makes bannerText() empty and lets ShowBanner build a new label.
    statusBar()->removeWidget(m_banner);
    delete m_banner;
    m_banner = nullptr;
}

QString CTarnwickFrame::bannerText() const
{
    return m_banner ? m_banner->text() : QString();
}

// Called at each timer tick, so the endless range is set just on the change from idle to busy.
// Idle is the range 0 to 1 at value 0, an empty bar. False means that the status bar has not been
// created yet.
bool CTarnwickFrame::SetBusyAnimation(bool busy)
{
    if (!m_animation)
        return false;
    if (busy) {
        if (!m_animationPlaying) {
            m_animation->setRange(0, 0); // endless
            m_animationPlaying = true;
        }
    } else {
        m_animation->setRange(0, 1);
        m_animation->setValue(0);
        m_animationPlaying = false;
    }
    return true;
}

void CTarnwickFrame::OnToggleTray()
{
    // The tray is asked again each time: a panel can go away while the
    // program runs, and a window hidden with no icon to bring it back would
    // be lost.
    if (!m_inTray && (!m_tray || !isTrayAvailable())) {
        // Nowhere to hide to: the window stays where it is and the user
        // learns why (minimised, it could be lost on a desktop without a
        // task bar as well).
        UiServices::prompter().showMessage(
            tr("The window cannot be sent to the system tray: this desktop has no system "
               "tray."),
            QString(), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // The check above guards the way into the tray alone; the way back works even if the tray has
    // gone in the meantime.
    m_inTray = !m_inTray;
    if (m_inTray) {
        hide();
        m_tray->show();
    } else {
        showNormal();
        raise();
        activateWindow();
        m_tray->hide();
        update();
    }
}

// One QTimer serves both rates: starting it again replaces the running interval, so
// StartLookupTimer overrides the default that Create set.
void CTarnwickFrame::StartFrameTimer(int milliseconds)
{
    m_timer->start(milliseconds);
}

void CTarnwickFrame::StartLookupTimer()
{
    StartFrameTimer(LookupEngine::TimerIntervalMs());
}

void CTarnwickFrame::StopFrameTimer()
{
    m_timer->stop();
}

bool CTarnwickFrame::isTimerActive() const
{
    return m_timer->isActive();
}

int CTarnwickFrame::timerInterval() const
{
    return m_timer->interval();
}

// If a tick runs a nested event loop, the timer can fire again inside it; the counter is then 1
// and the inner call returns at once. Such a tick is dropped, not made up for later.
void CTarnwickFrame::OnTimer(int timerId)
{
    if (g_timerReentry != 0)
        return;
    ++g_timerReentry;
    // Held by a guard so that an exception in a tick cannot leave the timer
    // blocked for good.
    struct Leave
    {
        ~Leave() { --g_timerReentry; }
    } leave;
    OnTimerTick(timerId);
}

void CTarnwickFrame::OnTimerTick(int)
{
    // The busy state is read before the queue runs, so work that the queue starts in this tick
    // shows in the animation at the next one.
    SetBusyAnimation(IsBusy());
    if (RunHttpQueue(m_httpQueue, QStringLiteral("*"), false) == 1)
        SetStatusMessage(QStringLiteral("Http Connection Wait"));
}

// The injected test is asked last, when the first two find nothing, and a missing test counts as
// idle. A test that stays true also keeps the window from closing, through CanCloseFrame.
bool CTarnwickFrame::IsBusy()
{
    return theHttpGetArray.runningCount() > 0 ||
           NetworkJobLists::instance().IsAnyNetworkJobRunning() ||
           (m_backgroundWork && m_backgroundWork());
}

bool CTarnwickFrame::CanCloseFrame()
{
    return !IsBusy();
}

int CTarnwickFrame::OnRefreshHint(int)
{
    return 0;
}

void CTarnwickFrame::OnStartupComplete() {}

void CTarnwickFrame::OnRibbonTabChanged(int) {}

std::unique_ptr<QMenu> CTarnwickFrame::LoadMenuResource(int)
{
    return nullptr;
}

void CTarnwickFrame::OnItemNotify(int) {}

// The splitter sizes are saved before the tab hook runs, so they are those the user left and not
// what the hook may make of them.
void CTarnwickFrame::OnTabSelChange(int tab)
{
    if (m_outerSplitter)
        m_outerSplitter->SavePaneSizes();
    OnRibbonTabChanged(tab);
    RefreshListViews();
}

void CTarnwickFrame::RefreshListViews()
{
    if (!m_document)
        return;
    // findChildren searches the whole widget tree, so views nested in panes or tabs are reached
    // too.
    for (CXTListViewEx* view : findChildren<CXTListViewEx*>())
        view->ApplyTheme();
    for (CMultiTabView* view : findChildren<CMultiTabView*>())
        view->ApplyTheme();
}

bool CTarnwickFrame::CreateDockingPanes()
{
    return false;
}

bool CTarnwickFrame::OnCreateClient()
{
    return true;
}

// With the ribbon setting on, a false from CreateRibbon makes the whole Create fail.
bool CTarnwickFrame::OnCreate()
{
    if (commandBarsMode() != 0)
        return CreateRibbon();
    return true;
}

QWidget* CTarnwickFrame::CreatePaneWindow(int)
{
    return nullptr;
}

// `job` is a borrowed pointer into `payload`, so a hook must not keep it; the whois hook alone
// receives ownership. The TTL, DNS and zone hooks are skipped for a null result, while the others
// can be called with null and have to check. An unlisted message does nothing but free its
// payload.
void CTarnwickFrame::OnWorkerMessage(int message, long long code,
                                     std::unique_ptr<WorkerResult> payload)
{
    WorkerResult* job = payload.get();
    switch (static_cast<WorkerMessage>(message)) {
    case WorkerMessage::HttpGetNotify:
        OnHttpGetNotify(code, job);
        break;
    case WorkerMessage::WhoisResult:
        OnWhoisResult(code, std::move(payload));
        break;
    case WorkerMessage::PingResult:
        OnPingMessage(code, job);
        break;
    case WorkerMessage::PingHostResult:
        OnPingHostMessage(code, job);
        break;
    case WorkerMessage::MxResult:
        OnMxMessage(code, job);
        break;
    case WorkerMessage::TtlResult:
        if (job)
            OnTtlMessage(code, job);
        break;
    case WorkerMessage::DnsResult:
        if (job)
            OnDnsMessage(code, job);
        break;
    case WorkerMessage::ZoneResult:
        if (job)
            OnZoneMessage(code, job);
        break;
    }
    // `payload` (unless the whois hook took it) is freed here.
}

void CTarnwickFrame::OnWhoisResult(long long, std::unique_ptr<WorkerResult>) {}

// Null or a result of another type fails the dynamic_cast and gives false. Interim results also
// reach OnPingResult, with `final` false; the job is freed at kPingDoneCode and not before, as it
// still has results to deliver.
bool CTarnwickFrame::OnPingMessage(long long code, WorkerResult* job)
{
    const auto* result = dynamic_cast<const PingTestResult*>(job);
    if (!result)
        return false;
    const bool final = code == kPingDoneCode;
    const QList<qint32>& times = result->values.responseTimes;
    OnPingResult(result->values.host, QList<int>(times.begin(), times.end()), final);
    if (final)
        NetworkJobLists::instance().FreeNetworkJob(result->job);
    return true;
}

bool CTarnwickFrame::OnPingHostMessage(long long, WorkerResult* job)
{
    return job != nullptr;
}

bool CTarnwickFrame::OnMxMessage(long long, WorkerResult* job)
{
    const auto* result = dynamic_cast<const MxCheckResult*>(job);
    if (!result)
        return false;
    // The domain, its exchangers, their preferences and their addresses.
    const QStringList lines = result->text.split(u'\n');
    OnMxResult(lines.value(0), lines.value(1), lines.value(3));
    NetworkJobLists::instance().FreeNetworkJob(result->job);
    return true;
}

bool CTarnwickFrame::OnPingResult(const QString&, const QList<int>&, bool)
{
    return true;
}

bool CTarnwickFrame::OnMxResult(const QString&, const QString&, const QString&)
{
    return true;
}

// The close is refused while work is running or when saveModified() returns false. The window
// state is written before that question, so it is stored even if the window then stays open. The
// timer and the tray icon are touched after both refusals are past, so a refused close leaves them
// as they were. frameClosed follows once the event is accepted.
void CTarnwickFrame::closeEvent(QCloseEvent* event)
{
    if (!CanCloseFrame()) {
        event->ignore();
        return;
    }
    saveWindowState();
    if (m_outerSplitter)
        m_outerSplitter->SavePaneSizes();
    if (m_document && !m_document->saveModified()) {
        event->ignore();
        return;
    }
    StopFrameTimer();
    if (m_tray)
        m_tray->hide();
    event->accept();
    Q_EMIT frameClosed();
}

void CTarnwickFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

// Opens the first URL alone and ignores the rest. dragEnterEvent lets any URL in, so the test for
// a local file has to be made here.
void CTarnwickFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile() || !m_openDocumentFile)
        return;
    event->acceptProposedAction();
    m_openDocumentFile(urls.first().toLocalFile());
}

// Can be called without a main window: the result is then 0, the same as from the default
// OnRefreshHint.
int RefreshMainFrameViews(int hint)
{
    CTarnwickFrame* frame = CTarnwickFrame::mainFrame();
    return frame ? frame->OnRefreshHint(hint) : 0;
}
