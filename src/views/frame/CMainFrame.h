#pragma once

#include "domaindata/DocumentFrame.h"
#include "lookup/LookupResultTargets.h"
#include "lookup/LookupShell.h"
#include "lookup/RegistrarLookups.h"
#include "shell/CTarnwickFrame.h"
#include "shell/LookupActivity.h"
#include "shell/LookupCloseGuard.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

class FrameAlertChannels;

class CDomCatTreeCtrl;
class CDomainListView;
class CDomainPadList;
class CLookupQueueList;
class CModelessWindowRegistry;
class CNewsDialog;
class CKestravaView;
class DomainImporter;
class EngineAddedDomainLookups;
class QComboBox;
class CKestravaDoc;
class CTWSplitterWnd;
class KestravaProjectDocument;
class KestravaDocResultTarget;
class LookupEngine;
class LookupResultHandler;
class LookupWhoisReader;
class QLabel;
class QMenu;
class QToolBar;
class QTreeWidgetItem;
class QToolButton;
class RibbonBar;
enum class CommandRule;

/// The application's main window: the domain list above a caption bar and
/// the detail area, the lookup-queue and domain-pad panes, the status
/// panes, the view commands, and the lookup engine driven by the frame's
/// timer. It is the document's and the engine's way to the window.
class CMainFrame final : public CTarnwickFrame,
                         public DocumentFrame,
                         public LookupShell,
                         public RegistrarLookups,
                         private LookupActivity
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMainFrame)

public:
    static constexpr int kLookupQueuePane = 131;
    static constexpr int kDomainPadPane = 132;
    static constexpr int kCategoryPane = 130;
    static constexpr int kCategoryMenuResource = 164;
    static constexpr int kDatePickerPane = 134;
    /// The status panes, in the order they are shown.
    enum StatusPane
    {
        IconPane = 2376,
        DatabaseTypePane = 32932,
        TotalDomainsPane = 32864,
        DisplayedDomainsPane = 32865,
        QueuedPane = 32866,
        ConnectionsPane = 32867,
    };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CDomainListView* domainListView() const { return m_listView; }
    /// The detail tabs under the domain list.
    CKestravaView* detailView() const { return m_detailView; }
    LookupEngine& engine() { return *m_engine; }
    QString captionText() const;
    /// The text of a status pane; "" when there is no such pane.
    QString statusPaneText(int paneId) const;
    CTWSplitterWnd* detailSplitter() const { return m_detailSplitter; }
    /// The pane lists; null until their panes were first shown.
    CDomainPadList* domainPadList() const { return m_padList; }
    CLookupQueueList* lookupQueueList() const { return m_queueList; }
    /// The category pane's tree; null until the pane was first shown.
    CDomCatTreeCtrl* categoryTree() const { return m_categoryTree; }

    // The category pane (CMainFrameCategoryTree.cpp).
    /// Menu 164 over a category node (its delete entry disabled on the root).
    std::unique_ptr<QMenu> buildCategoryMenu(bool onRoot);
    void OnCategoryTreeRClick(const QPoint& globalPos);
    /// Whether a node's label may be edited.
    bool OnCategoryBeginLabelEdit(QTreeWidgetItem* item);
    /// Renames the node's category to the edited text.
    void OnCategoryEndLabelEdit(QTreeWidgetItem* item, const QString& text);

    /// Writes the status panes from the document and the engine.
    void UpdateStatusPanes();
    /// Switches the domain list to the column view of a view command.
    void SelectViewById(int commandId);
    /// The combo index of a view command (the views' order in the ribbon).
    static int ViewComboIndex(int commandId);
    /// The group of an alphabet item: 0..25 a letter, 26 digits, 27 all;
    /// "" for any other item.
    static QString AlphabetGroupName(int item);
    /// Shows the domains of an alphabet item.
    void OnAlphabetItem(int item);
    /// Shows the standard toolbar (nothing without a document, nothing
    /// while the ribbon is shown).
    void ShowStandardToolBar();

    // The ribbon (CMainFrameRibbon.cpp).
    void ApplyRibbonSetting() override;
    /// The program's ribbon: the framework's, with "Customize" in the File
    /// menu, the short captions and the tabs below; the quick-access row
    /// starts empty.
    bool CreateRibbon() override;
    /// The tabs of the ribbon: the domain manager's and the output's.
    bool CreateRibbonTabs(RibbonBar& ribbon) override;
    /// Save, Add Domains and Print; nothing runs it (the row starts empty).
    bool SetupQuickAccess(RibbonBar& ribbon) override;
    /// Back to the domain list with the manager's panes as last left.
    void ShowDomainManager();
    void ApplyManagerPaneStates();
    /// The customisation of the command bars, opened on a page (0 the
    /// quick-access row, 1 the keyboard, 2 the options).
    void CustomizeCommandBars(int page) override;
    QComboBox* viewsCombo() const;

    // The custom views' set-up (CMainFrameCustomViews.cpp).
    /// The control next to the views combo whose menu sets up the custom
    /// view the combo shows.
    static constexpr int kCustomViewSetup = 9605;
    /// Pops up the set-up menu (161, 162 or 163) of the custom view that the
    /// bar's set-up control refers to; nothing when it refers to none.
    /// Always 1.
    int OnCustomViewMenu(QWidget* bar);
    /// The set-up menu that is open; null when none is.
    QMenu* customViewPopup() const;
    /// The columns or the colours of custom view 0 (A), 1 (B) or 2 (C).
    void SetupCustomView(int index, bool colours);

    // CTarnwickFrame hooks.
    bool OnCreateClient() override;
    bool OnCreate() override;
    void CreateMenus() override;
    std::unique_ptr<QMenu> LoadMenuResource(int resourceId) override;
    bool CreateDockingPanes() override;
    QWidget* CreatePaneWindow(int paneId) override;
    bool CanCloseFrame() override;
    int OnRefreshHint(int hint) override;
    void OnStartupComplete() override;
    void RefreshLook() override;

    // The lookups and their results (CMainFrameLookups.cpp), with the
    // lookup side of the interfaces below.
    bool IsBusy() override;
    void OnTimerTick(int timerId) override;
    void OnWhoisResult(long long code, std::unique_ptr<WorkerResult> lookup) override;
    bool OnHttpGetDone(const QString& key1, const QString& key2, const QString& body,
                       const QString& headers, bool success) override;
    bool OnDnsResult(const QString& domain, const QStringList& hostPrefixes,
                     const QStringList& addresses, const QStringList& reverseNames,
                     const QStringList& nameServers, int options) override;
    bool OnTtlResult(const QString& domain, int ttl) override;
    bool OnZoneResult(const QString& domain, const QString& records) override;
    bool OnPingResult(const QString& host, const QList<int>& roundTrips, bool final) override;
    bool OnMxResult(const QString& domain, const QString& exchangers,
                    const QString& addresses) override;

    // DocumentFrame.
    bool IsLookupQueued() const override;
    void PostStopAllLookups() override;
    bool SaveProjectAs() override;
    void AddToRecentFileList(const QString& path) override;
    void ReportUnreadableProject(const QString& path, const QString& message) override;
    int AutoLookupCursor() const override;

    // LookupShell.
    LookupDocument* activeDocument() override;
    std::optional<QStringList> listedDomains(bool all) override;
    void setStatusMessage(const QString& text) override;
    void showLookupState(int queuedCount, int runningWhoisCount) override;
    void postPendingNews() override;
    std::optional<QStringList> runStopLookupDialog() override;
    std::optional<LookupDialogChoice> runLookupDialog() override;
    int runningHttpRequestsTagged(const QString& text) const override;
    std::optional<double> secondsSinceHostAccess(const QString& host) const override;
    bool startHttpGet(const QString& url, const QString& tag) override;

    // RegistrarLookups.
    bool IsRegistrarConfigured(const QString& registrar) const override;
    bool RequestRegistrarWhois(const QString& domain, const QString& registrar) override;
    bool RequestRegistrarDomainList(const QString& registrar, const QString& group) override;

    // Main frame commands (CMainFrameCommands.cpp).
    /// Adding and importing domains; null until the lookup engine exists.
    DomainImporter* domainImporter();
    QComboBox* quickAddBox() const { return m_quickAdd; }
    QToolBar* setupToolBar() const { return m_setupBar; }

    // Categories and the whois history (CMainFrameCategoryCommands.cpp).
    /// Applies the categories ticked for the selected domains: one domain
    /// gets exactly the ticked ones, several get the ticked ones added.
    void SetCategoriesOfSelection();
    void RemoveCategoriesOfSelection();
    void OnCategoryEditor();
    void OnReorderCategories();
    void OnWhoisHistory();
    /// Writes whether the manager's panes are closed ("Domain Manager").
    void SavePaneStates();
    /// Reloads the colours of the domain list, the pane lists and the
    /// caption bar.
    void RefreshAllViews();

    // Product news (CMainFrameNews.cpp), with postPendingNews above.
    /// Keeps the latest news item (its five texts, in order).
    void SetNewsItem(const QString& alert, const QString& info, const QString& update,
                     const QString& url, const QString& anchor);
    /// The five texts of the latest news item.
    const QStringList& newsItem() const { return m_newsItem; }
    void OnShowNews();
    void OnRequestNews();
    CNewsDialog* newsDialog() const;
    CModelessWindowRegistry& modelessWindows() { return *m_modeless; }

private:
    // LookupActivity, for the close guard.
    bool isBusy() const override;
    bool isLookupQueued(const QString& kind) const override;
    void removeQueuedLookups(const QString& kind) override;
    void stopRunningLookups() override;

    KestravaProjectDocument* project() const;
    CKestravaDoc* document() const;
    void createStatusPanes();
    /// The panes that run a command when clicked; they must exist first.
    void makeStatusPanesClickable();
    /// Keeps the domain counts of the status panes with the table and the list.
    void followDomainCounts();
    void setStatusPane(int paneId, const QString& text);
    void registerViewCommands();
    void registerPaneCommands();
    void createAlphabetMenu(QMenu* view);
    void createStandardToolBar();
    void registerRibbonCommands();
    void registerCustomViewCommands();
    std::unique_ptr<QMenu> customViewMenu(int resourceId);
    QToolButton* createCustomViewSetup(QWidget* parent);
    static void followCustomView(QWidget* control, int comboIndex);
    QWidget* createAlphabetGallery(QWidget* parent);
    void togglePane(int paneId);
    void registerPaneListCommands();
    std::unique_ptr<QMenu> buildDomainPadMenu();
    void applyCaptionColours();
    void preventHiddenDataPanel();
    QWidget* createCategoryTree();
    void refreshCategoryTree(int hint);

    void registerCategoryCommands();
    void writeManagerPaneStates();
    void registerNewsCommands();
    void createModelessWindows();

    // Print commands of the File menu (CMainFrameListCommands.cpp).
    void registerPrintCommands();

    // Find and delete over the domain list (CMainFrameDomainListCommands.cpp).
    void registerDomainListCommands();
    void OnFind();

    // Main frame commands (CMainFrameCommands.cpp).
    void registerMainCommands();
    /// The settings dialogs and the whois tools.
    void registerSettingsCommands();
    /// Runs the commands' enable rules again whenever the selection, the
    /// rows or the document change.
    void followCommandStates();
    /// The lookup commands: the engine runs them.
    void registerEngineLookupCommands();
    void createCommandToolBars();
    /// Whether a command of the rule is enabled now; every rule of the
    /// command table is read here.
    bool isEnabledByRule(CommandRule rule) const;
    void OnDeleteAllDomains();
    void OnModifyDomainName();
    void OnAutoWhoisInterval();
    /// Opens the whois setup on the selected domain's registrar server, or
    /// says why there is none.
    void OnRegistrarWhoisSettings();
    void OnSetupAlerts();
    void OnImportFromRegistrars();
    void OnInvalidSiteIps();
    void OnProjectInformation();
    void OnChangeLog();
    void SetWriteProtectOfSelection(quint8 value);
    void EditNotesOfSelection(const QString& column);
    /// Writes fields into the rows of the selected domains, with progress
    /// from 101 rows; then marks the project modified and updates the views.
    void writeToSelection(const QStringList& defs, const QStringList& texts,
                          const std::vector<quint8>& flags, const QString& progressText);

    std::unique_ptr<LookupEngine> m_engine;
    std::shared_ptr<LookupWhoisReader> m_whoisReader;
    std::unique_ptr<FrameAlertChannels> m_alertChannels;
    std::unique_ptr<KestravaDocResultTarget> m_resultTarget;
    std::unique_ptr<LookupResultFrame> m_resultFrame;
    std::unique_ptr<LookupResultHandler> m_results;
    QStringList m_newsItem;
    CTWSplitterWnd* m_outer = nullptr;
    CTWSplitterWnd* m_detailSplitter = nullptr;
    QLabel* m_caption = nullptr;
    CDomainListView* m_listView = nullptr;
    CDomainPadList* m_padList = nullptr;
    CLookupQueueList* m_queueList = nullptr;
    CDomCatTreeCtrl* m_categoryTree = nullptr;
    CKestravaView* m_detailView = nullptr;
    QToolBar* m_standardBar = nullptr;
    QToolBar* m_setupBar = nullptr;
    QComboBox* m_quickAdd = nullptr;
    std::unique_ptr<EngineAddedDomainLookups> m_addLookups;
    std::unique_ptr<DomainImporter> m_importer;
    QHash<int, QLabel*> m_statusPanes;
    LookupCloseGuard m_closeGuard;
    bool m_newsCheckPending = false;
    /// The next news request is the check after start-up: its failure is
    /// not shown.
    bool m_quietNewsRequest = false;
    QPointer<QComboBox> m_viewsCombo;
    QPointer<QMenu> m_customViewMenu;
    QPointer<QComboBox> m_ribbonQuickAdd;
    std::unique_ptr<CModelessWindowRegistry> m_modeless;
    std::unique_ptr<CNewsDialog> m_newsDialog;
};
