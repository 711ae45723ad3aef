#pragma once

#include "platform/OleDateTime.h"
#include "platform/WorkerResult.h"
#include "shell/CToastWindow.h"

#include <QMainWindow>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CPaneHelpView;
class CTWSplitterWnd;
class CommandRegistry;
class ProjectDialogs;
class ProjectDocument;
class RibbonBar;
class RibbonHost;
class QDockWidget;
class WorkerMailbox;
class QLabel;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;

/// The framework's main window: status bar with message, banner and
/// activity panes, menus, docking-pane host, tray icon and the lookup
/// timer. It turns worker results into calls of its hooks and carries the
/// project commands. The application's main frame derives from it and
/// fills in the virtual hooks (panes, timer work, results, refresh, busy
/// test, closing).
class CTarnwickFrame : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTarnwickFrame)

public:
    static constexpr int kLookupTimerId = 2107;
    static constexpr int kDefaultTimerMs = 3000;

    /// What creation needs from the command line.
    struct CreateOptions
    {
        bool skipCommandBarState = false;
        bool skipPaneLayout = false;
    };

    explicit CTarnwickFrame(QWidget* parent = nullptr);
    ~CTarnwickFrame() override;

    /// The creation steps: menus, status bar, docking panes, saved state,
    /// tray icon, title, timer, activity pane; then posts "hide quick help"
    /// and "start-up complete". Returns false when the window cannot be
    /// made.
    bool Create(const CreateOptions& options);

    /// The frame the application shows; null when there is none.
    static CTarnwickFrame* mainFrame();
    static void setMainFrame(CTarnwickFrame* frame);

    void SetActiveDocument(ProjectDocument* document);
    ProjectDocument* GetActiveDocument() const { return m_document; }
    /// Replaces the project dialogs (tests); null restores the real ones.
    void SetProjectDialogs(ProjectDialogs* dialogs);
    /// How the frame asks the application to open a project file.
    void SetOpenDocumentFile(std::function<bool(const QString&)> open);
    /// What, besides the frame's own hooks, counts as background work.
    void SetBackgroundWorkTest(std::function<bool()> test);

    /// The caption: the document's title, " - " and the product title.
    void UpdateFrameTitle();

    CommandRegistry& commands() { return *m_commands; }
    /// Runs the command after everything posted before it.
    void PostCommand(int id);

    // Status bar.
    void SetStatusMessage(const QString& text);
    QString statusMessage() const;
    /// Puts a bold banner pane before the message pane; tags ("<...>") are
    /// shown as blanks. An empty text shows the company text.
    virtual void ShowBanner(const QString& text);
    virtual void HideBanner();
    bool hasBanner() const { return m_banner != nullptr; }
    QString bannerText() const;
    bool SetBusyAnimation(bool busy);
    bool isAnimationPlaying() const { return m_animationPlaying; }

    // Tray.
    /// "Send To Tray" and "Restore Window": hides the window behind the tray
    /// icon, or brings it back. Without a tray the window is minimised
    /// instead, so it can always be found again.
    void OnToggleTray();
    bool isInTray() const { return m_inTray; }
    bool hasTrayIcon() const { return m_tray != nullptr; }
    /// Replaces the desktop's answer to "is there a tray to hide in" (tests);
    /// null restores it.
    void SetTrayAvailability(std::function<bool()> available);

    // Toasts.
    /// Shows a toast unless the last one shown this way is fewer than
    /// `minimumMinutes` whole minutes ago. True when it was shown.
    bool ShowNotification(const QString& heading, const QString& text, int minimumMinutes);
    /// Shows a toast above the ones already open.
    void ShowPopup(const QString& heading, const QString& text);
    /// Places the current toast: at the spot the user last moved a toast to
    /// (else the corner of the screen), moved up past every open toast it
    /// would cover.
    void StackPopup(int width, int height);
    /// What a toast reports: 1 an item was clicked, 2 it closed, 3 the user
    /// moved it.
    int OnPopupNotify(int code, CToastWindow* toast, int item = 0);
    CToastWindow* currentToast() const { return m_currentToast; }
    int openToastCount() const { return int(m_toasts.size()); }

    // The lookup timer.
    void StartFrameTimer(int milliseconds);
    /// Restarts the timer with "Settings"/"Lookup Queue Poll Interval".
    void StartLookupTimer();
    void StopFrameTimer();
    bool isTimerActive() const;
    int timerInterval() const;
    /// One tick: runs OnTimerTick unless a tick is already running (a tick
    /// that shows a dialog must not get a second tick inside it).
    void OnTimer(int timerId);

    // Project commands (CTarnwickFrameProjects.cpp).
    void OnSetDataStorePath();
    void OnNewProject();
    void OnOpenProject();
    /// The projects of the data store other than the open one: sub-folders
    /// that hold a project file of their own name.
    int ListProjects(QStringList& list) const;

    /// Hands a worker's result to the hook of its message; the payload is
    /// freed afterwards unless the hook takes it.
    void OnWorkerMessage(int message, long long code, std::unique_ptr<WorkerResult> payload);

    /// The first view of the given class (or one derived from it) in the
    /// frame; null without an active document.
    template <class View> View* FindView() const
    {
        return m_document ? findChild<View*>() : nullptr;
    }
    /// Gives every list view of the frame the current theme again; nothing
    /// without an active document.
    virtual void RefreshListViews();
    /// A project was opened or made: the views start over with it (their
    /// stored selection, sort and column view).
    void InitialUpdateFrame();

    /// Adds a docking pane whose window comes from CreatePaneWindow the
    /// first time the pane is shown. Derived frames call it from
    /// CreateDockingPanes.
    QDockWidget* AddDockingPane(int paneId, const QString& title, Qt::DockWidgetArea area);
    QDockWidget* dockingPane(int paneId) const;

    /// The splitter of the client area; the derived frame makes it.
    void setOuterSplitter(CTWSplitterWnd* splitter) { m_outerSplitter = splitter; }
    CTWSplitterWnd* outerSplitter() const { return m_outerSplitter; }
    /// Another ribbon tab was chosen: keep the pane sizes, then let the
    /// derived frame switch.
    void OnTabSelChange(int tab);

    // Hooks of derived frames.
    /// Builds the client area (after the menus and the status bar, before
    /// the panes and the saved layout); false fails the creation.
    virtual bool OnCreateClient();
    /// The derived frame's last creation steps; false fails the creation.
    /// The framework's own builds the ribbon when "Use Ribbon" is set.
    virtual bool OnCreate();
    /// Lets the user save the project under a new name; true when it was
    /// saved under it, false when cancelled or refused.
    virtual bool SaveProjectAs();
    virtual bool CanCloseFrame();
    virtual bool IsBusy();
    virtual void OnTimerTick(int timerId);
    virtual int OnRefreshHint(int hint);
    virtual void OnStartupComplete();
    virtual bool CreateDockingPanes();
    virtual QWidget* CreatePaneWindow(int paneId);
    virtual void CreateMenus();
    /// The first submenu of a menu resource; none in the framework.
    virtual std::unique_ptr<QMenu> LoadMenuResource(int resourceId);
    virtual void OnRibbonTabChanged(int tab);
    virtual void OnItemNotify(int value);

    // HTTP requests of the frame.
    /// Starts a request whose completion comes back to OnHttpGetDone with
    /// the two keys; key 2 holding "_NOREDIR" turns redirects off.
    virtual bool StartHttpGet(const QString& address, const QString& key1, const QString& key2,
                              quint32 byteLimit, const QString& contentType, bool followRedirects);
    virtual bool OnHttpGetNotify(long long code, WorkerResult* request);
    /// A finished request: the reply (trimmed) on success; on failure the
    /// first line of the error as the body and the response headers (else
    /// the whole error) as the headers.
    virtual bool OnHttpGetDone(const QString& key1, const QString& key2, const QString& body,
                               const QString& headers, bool success);
    virtual bool OnHttpGetProgress(const QString& key1, const QString& key2, const QString& text);
    /// When a request of the frame last finished at the host; a null date
    /// when none did.
    OleDateTime GetHostLastAccess(const QString& host) const;
    /// Starts the first queued request ("address::key1::key2") unless too
    /// many run or its host was reached too recently: 0 nothing to do, 1
    /// wait, 2 started.
    int RunHttpQueue(QStringList& queue, const QString& contentType, bool rotate);
    QStringList& httpQueue() { return m_httpQueue; }
    /// The 16-bit number the next request of the frame gets.
    quint16 nextRequestId() const { return m_nextRequestId; }
    /// Where workers post their results (the application's hub).
    void SetWorkerMailbox(std::shared_ptr<WorkerMailbox> mailbox);

    /// Takes the lookup; the default frees it.
    virtual void OnWhoisResult(long long code, std::unique_ptr<WorkerResult> lookup);
    virtual bool OnPingMessage(long long code, WorkerResult* job);
    virtual bool OnPingHostMessage(long long code, WorkerResult* job);
    virtual bool OnMxMessage(long long code, WorkerResult* job);
    virtual bool OnTtlMessage(long long code, WorkerResult* job);
    virtual bool OnDnsMessage(long long code, WorkerResult* job);
    virtual bool OnZoneMessage(long long code, WorkerResult* job);
    virtual bool OnDnsResult(const QString& domain, const QStringList& hostPrefixes,
                             const QStringList& addresses, const QStringList& reverseNames,
                             const QStringList& nameServers, int options);
    virtual bool OnTtlResult(const QString& name, int ttl);
    /// A ping test's state after one echo, or (`final`) at its end, when
    /// its job has been freed.
    virtual bool OnPingResult(const QString& host, const QList<int>& roundTrips, bool final);
    /// A finished MX check: its exchangers and their addresses.
    virtual bool OnMxResult(const QString& domain, const QString& exchangers,
                            const QString& addresses);
    virtual bool OnZoneResult(const QString& name, const QString& records);

    // Look and help (CTarnwickFrameLook.cpp).
    static constexpr int kQuickHelpPane = 407;
    /// Shows the topic in the quick-help pane when it is open; remembered
    /// either way.
    void ShowHelpTopic(const QString& topic);
    /// Puts the help view into pane 407 (made on first use).
    void AttachHelpView();
    /// Writes the help view's page again.
    void RefreshHelpPane();
    void OnToggleQuickHelp();
    void OnShowQuickHelp();
    void OnHideQuickHelp();
    CPaneHelpView* helpView() const;
    /// Opens the web-site page of a link command (2112-2114, 2279-2282,
    /// 2352) in the browser.
    void OnSiteLink(int commandId);
    /// A click on the banner: the update page, or the home page.
    void OnBannerClick();
    void OnAppAbout();
    /// "Switch Themes": the colour scheme dialog.
    void OnSwitchThemes();
    /// Draws the images, panes and views again in the current colours.
    virtual void RefreshLook();
    /// The style file of that name in the "Styles" folder beside the program
    /// (or beside the file that "Settings"/"Styles Path" names).
    static QString StylesFolderStyleFile(const QString& styleName);
    /// Loads the colour scheme of the style file in the styles folder beside
    /// the program. False, with the look left as it was, when there is no
    /// such file or scheme; nothing is created or written.
    bool LoadSkinFromStylesFolder(const QString& styleName, const QString& scheme);
    /// Rebuilds the bars after "Settings"/"Use Ribbon" changed: the ribbon
    /// (CreateRibbon) or the classic menu bar and toolbars.
    virtual void ApplyRibbonSetting();

    // The ribbon (CTarnwickFrameRibbon.cpp). The framework's own versions
    // serve a frame that brings no ribbon of its own.
    /// Shows a new ribbon in place of the classic bars: the File menu behind
    /// the system button, the tab-row buttons, CreateRibbonTabs, then
    /// SetupQuickAccess. False when it cannot be made.
    virtual bool CreateRibbon();
    /// The framework's tabs: Home (File group) and Edit (Clipboard and
    /// Editing groups).
    virtual bool CreateRibbonTabs(RibbonBar& ribbon);
    /// The framework's quick-access row, also its "Reset" set: Save, Undo
    /// and Print.
    virtual bool SetupQuickAccess(RibbonBar& ribbon);
    /// The customisation of the command bars, opened on a page; in the
    /// framework's order 0 is the quick-access row, 1 the keyboard, 2 the
    /// options.
    virtual void CustomizeCommandBars(int page);
    /// The ribbon; null while the classic bars are shown.
    RibbonBar* ribbon() const;

    // Theme numbers handed to the widgets (by the visual theme in use;
    // CTarnwickFrameLook.cpp).
    virtual int GetPaintTheme() const;
    virtual int GetCommandBarsTheme() const;
    virtual int GetDockingPaneTheme() const;
    virtual int GetToolTipStyle() const;
    virtual int GetPopupTheme() const;
    virtual int GetReservedTheme1() const;
    virtual int GetTabAppearance() const;
    virtual int GetTabColorSet() const;
    virtual int GetControlTheme() const;
    virtual int GetReservedTheme2() const;
    int visualTheme() const { return m_visualTheme; }
    void setVisualThemeNumber(int theme) { m_visualTheme = theme; }

Q_SIGNALS:
    /// The frame agreed to close; the program ends.
    void frameClosed();

protected:
    const std::shared_ptr<WorkerMailbox>& workerMailbox() const { return m_mailbox; }
    /// What switches the bars between the ribbon and the classic form.
    RibbonHost& ribbonHost();
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createStatusBar();
    void createDockingPanes(bool skipLayout);
    void attachPaneWindow(QDockWidget* pane, int paneId);
    bool createTrayIcon();
    bool isTrayAvailable() const;
    void registerCommands();
    void registerLookCommands();
    void createLookMenus();
    void applyLookAtCreation();
    void restoreWindowState(const CreateOptions& options);
    void saveWindowState();
    /// 1 while the ribbon is the command bars' form, else 0; saved states
    /// carry it so that a state of the other form is not applied.
    static int commandBarsMode();
    ProjectDialogs& projectDialogs();

    ProjectDocument* m_document = nullptr;
    CommandRegistry* m_commands;
    std::unique_ptr<ProjectDialogs> m_ownDialogs;
    ProjectDialogs* m_dialogs = nullptr;
    std::function<bool(const QString&)> m_openDocumentFile;
    std::function<bool()> m_backgroundWork;
    std::function<bool()> m_trayAvailable;
    QTimer* m_timer;
    QLabel* m_message = nullptr;
    QLabel* m_banner = nullptr;
    QProgressBar* m_animation = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_inTray = false;
    bool m_animationPlaying = false;
    int m_visualTheme = 2353;
    CTWSplitterWnd* m_outerSplitter = nullptr;
    std::vector<QPointer<CToastWindow>> m_toasts;
    QPointer<CToastWindow> m_currentToast;
    QPoint m_toastPosition{-1, -1};
    OleDateTime m_lastToast; // day 0: not a usable date, so the first toast shows
    std::shared_ptr<WorkerMailbox> m_mailbox;
    QStringList m_httpQueue;
    QPointer<CPaneHelpView> m_helpView;
    QString m_helpTopic;
    std::unique_ptr<RibbonHost> m_ribbonHost;
    QHash<QString, OleDateTime> m_hostAccess; // lower-case host -> last finished request
    quint16 m_nextRequestId = 0;
};

/// Asks the main frame to refresh with a hint (-1 everything, 130
/// categories, 131 lookup queue, 132 domain pad, 407 quick help). Returns
/// the frame's answer; 0 when there is no main frame.
int RefreshMainFrameViews(int hint);
