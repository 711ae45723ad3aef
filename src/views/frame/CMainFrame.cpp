/*
 * Builds the main window around the active project document: the domain list above a caption and
 * the detail view, docking panes, status panes, menus and the lookup engine with its result
 * handlers. Commands go through the command registry, where each id gets a handler and, for
 * checkable entries, an update handler that reads the present state. Refreshes come in by hint
 * through OnRefreshHint(), while the counts in the status bar follow signals of the document and
 * the list model. The document holds plain pointers back to the window, which the destructor
 * clears.
 */
#include "views/frame/CMainFrame.h"

#include "domaindata/CKestravaDoc.h"
#include "uikit/CModelessWindowRegistry.h"
#include "views/frame/CNewsDialog.h"
#include "foundation/Folders.h"
#include "domaindata/DomainTableColumns.h"
#include "lookup/KestravaDocResultTarget.h"
#include "lookup/LookupEngine.h"
#include "lookup/LookupEngineResults.h"
#include "lookup/LookupFinderReader.h"
#include "lookup/LookupResultHandler.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/RegistrarAliases.h"
#include "lookup/WhoisDefaults.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisServerTable.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "services/RegistrarName.h"
#include "shell/CTarnwickApp.h"
#include "shell/CommandImages.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "shell/RibbonHost.h"
#include "uikit/CTWSplitterWnd.h"
#include "uikit/ElidedLabel.h"
#include "views/domainlist/CDomainListView.h"
#include "views/panes/CDomainPadList.h"
#include "views/panes/CLookupQueueList.h"
#include "views/detail/CKestravaView.h"
#include "views/adding/DomainImporter.h"
#include "views/frame/EngineAddedDomainLookups.h"
#include "views/domainlist/DomainViewTable.h"
#include "views/frame/FrameAlertChannels.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <functional>

namespace {

constexpr int kDefaultViewId = 32800;
constexpr int kCaptionHeight = 22;
constexpr int kAlphabetCommand = 32871;
constexpr int kAlphabetItems = 28;

// Ties a view command to its menu text and its place in the views combo box. Menu order and combo
// order differ, so the index is stored and not taken from the position in the table.
struct ViewCommand
{
    int id;
    const char* menuText;
    int comboIndex;
};

// Index 0 belongs to the default view alone. ViewComboIndex() also answers 0 for unknown ids, and
// SelectViewById() relies on both cases leading to the same view.
constexpr ViewCommand kViewCommands[] = {
    {32800, "Domain &Dates", 0},
    {32801, "Domain C&ontacts", 3},
    {32802, "&Registrar Information", 1},
    {32803, "&Network Related Data", 2},
    {32807, "Custom - &A", 4},
    {32808, "Custom - &B", 5},
    {32809, "Custom - &C", 6},
};
// View commands without a menu entry of their own: they show the first view.
constexpr int kHiddenViewCommands[] = {32804, 32805, 32806, 32941, 32942};

struct PaneCommand
{
    int command;
    int pane;
};
// The command that shows or hides each docking pane. registerPaneCommands() gives every entry a
// handler, whether or not the View menu lists it.
constexpr PaneCommand kPaneCommands[] = {
    {32814, CMainFrame::kLookupQueuePane},
    {32813, CMainFrame::kDomainPadPane},
    {32812, CMainFrame::kCategoryPane},
    {32874, CMainFrame::kDatePickerPane},
};

// Describes one status pane. The id also forms the object names of its two labels, so it must be
// unique in the table.
struct StatusPaneSpec
{
    int id;
    const char* text;
    int width;
    const char* tip;
};
// The table order is the order in the status bar. The texts stand until UpdateStatusPanes() first
// runs with a document.
constexpr StatusPaneSpec kStatusPanes[] = {
    {CMainFrame::IconPane, "", 24, ""},
    {CMainFrame::DatabaseTypePane, "NA", 70, "Database Type"},
    {CMainFrame::TotalDomainsPane, "NA", 70, "Total Domains In Display"},
    {CMainFrame::DisplayedDomainsPane, "NA", 90, "Displayed Domains"},
    {CMainFrame::QueuedPane, "NA", 70, "Domains Queued For Lookups"},
    {CMainFrame::ConnectionsPane, "W:0 D:0", 90, "Connection Status\nW:Whois, D:DNS"},
};

/// What the result handlers need of the window: the queue through the
/// engine, the rest through the frame.
class FrameResults final : public LookupEngineResults
{
public:
    // The document may be null: OnCreateClient() creates the result target only when a project is
    // open. It is not owned here and must outlive this object.
    FrameResults(LookupEngine& engine, CMainFrame& frame, LookupResultDocument* document)
        : LookupEngineResults(engine), m_frame(frame), m_document(document)
    {
    }
    LookupResultDocument* resultDocument() override { return m_document; }
    QString RegistrarDefaultWhoisServer(const QString& registrar) const override
    {
        return GetRegistrarDefaultWhoisServer(registrar);
    }
    void ShowNewsItem(const QString& alert, const QString& info, const QString& update,
                      const QString& url, const QString& anchor) override
    {
        // The item is stored before the command is posted, because the command runs later and can
        // then find it in the frame.
        m_frame.SetNewsItem(alert, info, update, url, anchor);
        m_frame.PostCommand(32967);
    }

private:
    CMainFrame& m_frame;
    LookupResultDocument* m_document;
};

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : CTarnwickFrame(parent)
{
    // Reading the TLD list writes the built-in one on a first run.
    if (const auto table = WhoisServerTable::current()) {
        QStringList tlds;
        table->LoadWhoisTldList(tlds, true);
    }
    createModelessWindows();
    WhoisServerSettings::current().SeedServerConnectionLimits(
        QString::fromUtf16(WhoisDefaults::kDefaultIpWhoisServer), 5, 1);
}

CMainFrame::~CMainFrame()
{
    // The engine is shut down first, while the frame and the objects it was given still exist.
    if (m_engine)
        m_engine->shutDown(std::chrono::seconds(3));
    if (CKestravaDoc* doc = document()) {
        // The document can outlive the window. Its frame pointer and the alert channels, which the
        // window owns, would otherwise be left dangling.
        doc->setFrame(nullptr);
        doc->setAlertChannels(nullptr);
    }
}

KestravaProjectDocument* CMainFrame::project() const
{
    // Null without an active document and also when the active one is of another kind, so
    // document() is null in both cases and callers have to test it.
    return dynamic_cast<KestravaProjectDocument*>(GetActiveDocument());
}

CKestravaDoc* CMainFrame::document() const
{
    KestravaProjectDocument* p = project();
    return p ? &p->document() : nullptr;
}

bool CMainFrame::OnCreateClient()
{
    LookupEngine::Setup setup;
    setup.mailbox = workerMailbox();
    // The frame itself serves as both of the engine's first two arguments, and the mailbox is put
    // into the setup beforehand, since the setup is moved away here.
    m_engine = std::make_unique<LookupEngine>(*this, *this, std::move(setup), this);
    m_whoisReader = LookupWhoisReader::current();
    // Built from the inside out: the result frame keeps a reference to the engine and a plain
    // pointer to the target, and the handler is built on the result frame. Replacing one of them
    // means rebuilding those after it.
    if (CKestravaDoc* doc = document())
        m_resultTarget = std::make_unique<KestravaDocResultTarget>(*doc);
    m_resultFrame = std::make_unique<FrameResults>(*m_engine, *this, m_resultTarget.get());
    m_results = std::make_unique<LookupResultHandler>(*m_resultFrame, *m_whoisReader);

    // Two nested splitters make the layout: the outer one has the list above and the detail
    // splitter below, which in turn holds the caption above the detail view.
    m_outer = new CTWSplitterWnd(Qt::Vertical, this);
    m_outer->setObjectName(QStringLiteral("outerSplitter"));
    m_listView = new CDomainListView(m_outer);
    m_detailSplitter = new CTWSplitterWnd(Qt::Vertical, m_outer);
    m_detailSplitter->SetProfileKey(QStringLiteral("DetailView Splitter"));
    m_caption = new ElidedLabel(CKestravaDoc::NoDomainSelectedText(), m_detailSplitter);
    // The style sheet in applyCaptionColours() selects the label by this name, so the two must
    // stay the same.
    m_caption->setObjectName(QStringLiteral("captionBar"));
    m_caption->setAlignment(Qt::AlignCenter);
    // Domain names and failure texts are shown as they are; without this, text that looks like
    // markup would be rendered.
    m_caption->setTextFormat(Qt::PlainText);
    QFont captionFont = m_caption->font();
    captionFont.setPixelSize(18);
    m_caption->setFont(captionFont);
    m_caption->setMinimumHeight(0);
    applyCaptionColours();
    m_detailView = new CKestravaView(document(), m_detailSplitter);
    m_detailView->setObjectName(QStringLiteral("detailView"));
    m_detailView->OnCreate();
    setCentralWidget(m_outer);
    setOuterSplitter(m_outer);

    // Both children exist by now, so the stored heights have panes to apply to.
    m_outer->LoadPaneSizes();
    m_detailSplitter->setSizes({kCaptionHeight, 1000});
    // The caption keeps its height; the detail area takes every change.
    m_detailSplitter->setStretchFactor(0, 0);
    m_detailSplitter->setStretchFactor(1, 1);
    // Handle 1 lies between the caption and the detail view; a splitter never shows its handle 0.
    // Disabled and without width, it cannot be dragged, so the caption keeps its height.
    m_detailSplitter->handle(1)->setEnabled(false);
    m_detailSplitter->setHandleWidth(0);

    if (CKestravaDoc* doc = document()) {
        project()->setFrame(this);
        doc->setWhoisReader(m_whoisReader);
        doc->setFinderReader(LookupFinderReader::current());
        // The window owns the channels and the document gets only a plain pointer, which the
        // destructor takes back.
        m_alertChannels = std::make_unique<FrameAlertChannels>(*this, workerMailbox());
        doc->setAlertChannels(m_alertChannels.get());
        doc->setRegistrarAlias([](const QString& name) {
            return RegistrarAliases::current().GetRegistrarAlias(name);
        });
        // The list view gets its document before its OnCreate() runs.
        m_listView->SetDocument(doc);
    }
    m_listView->OnCreate();
    followCommandStates();
    // Has to come after the list view is created, because followDomainCounts() connects to its
    // model and skips it when there is none.
    createStatusPanes();
    return true;
}

bool CMainFrame::OnCreate()
{
    if (m_listView)
        m_listView->OnInitialUpdate();
    if (m_detailView)
        m_detailView->OnInitialUpdate();
    if (GetProfileInt(kSettingsSection, QStringLiteral("Use Ribbon"), 0) != 0)
        ApplyRibbonSetting(); // selects the view too
    else
        SelectViewById(
            GetProfileInt(kSettingsSection, QStringLiteral("Domain View ID"), kDefaultViewId));
    // With a run count of 0 the lookup queue and the domain pad are asked for. The commands are
    // posted, so they run after this method and reach togglePane(), which shows a hidden pane.
    if (GetProfileInt(kSettingsSection, QStringLiteral("Run Count"), 0) == 0) {
        PostCommand(32814);
        PostCommand(32813);
    }
    if (GetProfileInt(kSettingsSection, QStringLiteral("Prevent Hidden Data Panel"), 1) != 0) {
        // The stored heights count once the window has its size.
        if (m_outer->hasPendingPaneSizes())
            connect(m_outer, &CTWSplitterWnd::paneSizesApplied, this,
                    &CMainFrame::preventHiddenDataPanel, Qt::SingleShotConnection);
        else
            preventHiddenDataPanel();
    }
    StopFrameTimer();
    StartLookupTimer();
    m_listView->setFocus();
    return true;
}

void CMainFrame::preventHiddenDataPanel()
{
    const QList<int> sizes = m_outer->sizes();
    // Acts only when there are exactly two panes and at least one has no height; a visible pair
    // keeps its sizes, however uneven.
    if (sizes.size() != 2 || (sizes[0] != 0 && sizes[1] != 0))
        return;
    const int total = sizes[0] + sizes[1];
    // Before the window is shown the splitter has no height of its own yet.
    const int half = (total > 0 ? total : 2 * 200) / 2;
    // The lower pane takes the odd pixel: a total of 501 becomes 250 and 251. With a total of 0
    // the difference would be negative, and the maximum makes it 200.
    m_outer->setSizes({half, std::max(total - half, half)});
}

void CMainFrame::applyCaptionColours()
{
    const QPalette app = QApplication::palette();
    QPalette caption = m_caption->palette();
    caption.setColor(QPalette::Window, app.color(QPalette::AlternateBase));
    caption.setColor(QPalette::WindowText, app.color(QPalette::Text));
    // A label does not paint its palette's window colour unless it is told to fill its background.
    m_caption->setAutoFillBackground(true);
    m_caption->setPalette(caption);
    // Under a colour scheme's style sheet the label's palette is not used:
    // the colours go into its own sheet as well. The frame takes the scheme's
    // base colour: white in a light scheme, never a white line in a dark one.
    m_caption->setStyleSheet(
        QStringLiteral("QLabel#captionBar { border: 1px solid %1; background: %2; color: %3; }")
            .arg(app.color(QPalette::Base).name(), app.color(QPalette::AlternateBase).name(),
                 app.color(QPalette::Text).name()));
}

void CMainFrame::createStatusPanes()
{
    // Each entry makes two labels, an image and a text. The text label is kept in m_statusPanes
    // for setStatusPane(); the image is found again by its object name in RefreshLook().
    for (const StatusPaneSpec& spec : kStatusPanes) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("statusImage%1").arg(spec.id));
        image->setPixmap(StatusPaneImage(spec.id).pixmap(16));
        statusBar()->addPermanentWidget(image);
        auto* pane = new QLabel(QString::fromLatin1(spec.text), this);
        pane->setObjectName(QStringLiteral("statusPane%1").arg(spec.id));
        pane->setMinimumWidth(spec.width);
        pane->setAlignment(Qt::AlignCenter);
        pane->setToolTip(QString::fromLatin1(spec.tip));
        statusBar()->addPermanentWidget(pane);
        m_statusPanes.insert(spec.id, pane);
    }
    makeStatusPanesClickable();
    // Connected last, when the labels that the updates write to are in place.
    followDomainCounts();
}

void CMainFrame::followDomainCounts()
{
    // Adding, deleting, importing, filtering and another project all reach
    // the list as a new row count or a whole update of the document.
    if (CKestravaDoc* doc = document())
        connect(doc, &CTarnwickDoc::viewsUpdated, this, [this](ViewUpdateHint hint) {
            // Narrower hints are ignored here; changes of the row count arrive through the model
            // signals below.
            if (hint == ViewUpdateHint::All)
                UpdateStatusPanes();
        });
    if (m_listView) {
        // Three signals cover the ways the count of rows changes: rows added, rows removed and a
        // model rebuilt at once, which reports no single rows.
        const QAbstractItemModel* rows = &m_listView->listModel();
        connect(rows, &QAbstractItemModel::rowsInserted, this, &CMainFrame::UpdateStatusPanes);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, &CMainFrame::UpdateStatusPanes);
        connect(rows, &QAbstractItemModel::modelReset, this, &CMainFrame::UpdateStatusPanes);
    }
}

void CMainFrame::RefreshLook()
{
    CTarnwickFrame::RefreshLook();
    // The pixmaps were drawn for the former look and do not change by themselves, so each one is
    // fetched again at the same 16 pixel size.
    for (const StatusPaneSpec& spec : kStatusPanes) {
        if (auto* image = findChild<QLabel*>(QStringLiteral("statusImage%1").arg(spec.id)))
            image->setPixmap(StatusPaneImage(spec.id).pixmap(16));
    }
    RefreshAllViews();
}

void CMainFrame::setStatusPane(int paneId, const QString& text)
{
    // An id without a pane yields null from the map and is ignored, so callers need not check that
    // the status bar has been built.
    if (QLabel* pane = m_statusPanes.value(paneId))
        pane->setText(text);
}

QString CMainFrame::statusPaneText(int paneId) const
{
    const QLabel* pane = m_statusPanes.value(paneId);
    return pane ? pane->text() : QString();
}

void CMainFrame::UpdateStatusPanes()
{
    const CKestravaDoc* doc = document();
    // Without a document the panes keep their last texts.
    if (!doc)
        return;
    setStatusPane(DatabaseTypePane, QStringLiteral("Flat File"));
    // The total counts all rows of the project, the next pane only those in the current view. With
    // a filter that lets 40 of 500 domains through, they read 500 and 40.
    setStatusPane(TotalDomainsPane, QString::number(doc->domainData().GetRowCount()));
    setStatusPane(DisplayedDomainsPane,
                  QString::number(qsizetype(doc->domainData().viewSids().size())));
    // The engine is created in OnCreateClient(); until then the counts read as 0.
    setStatusPane(QueuedPane, QString::number(m_engine ? m_engine->queue().count() : 0));
    setStatusPane(ConnectionsPane,
                  QStringLiteral("W:%1").arg(m_engine ? m_engine->runningLookups().count() : 0));
    setStatusPane(IconPane, QString());
}

QString CMainFrame::captionText() const
{
    return m_caption ? m_caption->text() : QString();
}

// Menus and commands.

void CMainFrame::CreateMenus()
{
    CTarnwickFrame::CreateMenus();
    // The order matters: registerViewCommands() adds the View menu, which registerPaneCommands()
    // then looks up by its title to append its own entries.
    registerViewCommands();
    registerPaneCommands();
    createStandardToolBar();
    registerMainCommands();
    registerPaneListCommands();
    registerCategoryCommands();
    registerNewsCommands();
    registerPrintCommands();
    registerRibbonCommands();
}

void CMainFrame::createStandardToolBar()
{
    CommandRegistry& c = commands();
    m_standardBar = addToolBar(tr("Standard"));
    m_standardBar->setObjectName(QStringLiteral("Standard"));
    // The buttons are the registry's own actions, so text, check mark and handler are shared with
    // the menu entries of the same id.
    for (const int id : {57600, 57601, 2209})
        m_standardBar->addAction(c.action(id));
    m_standardBar->addSeparator();
    for (const int id : {32782, 32784})
        m_standardBar->addAction(c.action(id));
    m_standardBar->addSeparator();
    for (const int id : {32800, 32802, 32803, 32801})
        m_standardBar->addAction(c.action(id));
    // The bar starts hidden; ShowStandardToolBar() decides after startup whether it appears.
    m_standardBar->hide();
}

void CMainFrame::ShowStandardToolBar()
{
    // The bar stays hidden without a project and while the ribbon is in use.
    if (!document() || !m_standardBar || ribbon())
        return;
    m_standardBar->show();
}

QString CMainFrame::AlphabetGroupName(int item)
{
    // Items 0 to 25 are the letters, so 0 gives "Alpha A" and 25 "Alpha Z"; 26 and 27 follow
    // below. The range must match kAlphabetItems, which is 28.
    if (item >= 0 && item < 26)
        return QStringLiteral("Alpha ") + QChar(u'A' + item);
    if (item == 26)
        return QStringLiteral("Alpha #");
    if (item == 27)
        return QStringLiteral("all domains");
    // An empty name marks an item outside the range; OnAlphabetItem() then leaves the filter
    // alone.
    return QString();
}

void CMainFrame::OnAlphabetItem(int item)
{
    const QString group = AlphabetGroupName(item);
    // The document does the filtering; the menu's check mark is not set here but read back from
    // the document when the menu opens.
    if (CKestravaDoc* doc = document(); doc && !group.isEmpty())
        doc->SelectDomainGroup(group);
}

void CMainFrame::createAlphabetMenu(QMenu* view)
{
    // The classic form of the alphabet gallery: one item per letter, one for
    // names starting with a digit and one for all domains.
    QMenu* letters = view->addMenu(tr("Display &Letter"));
    letters->setObjectName(QStringLiteral("alphabetMenu"));
    commands().action(kAlphabetCommand, tr("Display &Letter"));
    auto* shown = new QActionGroup(letters);
    // This policy allows at most one checked item and also none, which is needed when the current
    // group is not one of the alphabet groups.
    shown->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int item = 0; item < kAlphabetItems; ++item) {
        const QString text =
            item < 26 ? QStringLiteral("Display all domains that start with the letter '%1'")
                            .arg(QChar(u'A' + item))
            : item == 26 ? QStringLiteral("Display all domains that start with a number")
                         : QStringLiteral("Display all domains");
        QAction* action = letters->addAction(text);
        action->setCheckable(true);
        // The group name travels with the action, so the check below compares names and does not
        // depend on the translated or displayed text.
        action->setData(AlphabetGroupName(item));
        shown->addAction(action);
        // The item number is captured by value, because the loop variable is gone when the action
        // is triggered.
        connect(action, &QAction::triggered, this, [this, item] { OnAlphabetItem(item); });
    }
    // The check follows the filter, whichever way it was chosen.
    connect(letters, &QMenu::aboutToShow, this, [this, letters] {
        const CKestravaDoc* doc = document();
        // An empty group, as when no document is open, clears every check mark.
        const QString group = doc ? doc->GetCurrentGroupName() : QString();
        for (QAction* action : letters->actions())
            action->setChecked(!group.isEmpty() &&
                               action->data().toString().compare(group, Qt::CaseInsensitive) == 0);
    });
}

void CMainFrame::registerViewCommands()
{
    CommandRegistry& c = commands();
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Makes the update handler of a view command: it checks the action when the name of that view
    // equals the section the list view shows. An unknown view has an empty name and is never
    // checked.
    const auto checkCurrent = [this](int id) {
        return [this, id](QAction& action) {
            const QString name = GetDomainViewName(id);
            action.setCheckable(true);
            action.setChecked(m_listView && !name.isEmpty() &&
                              name.compare(m_listView->GetSectionName(), Qt::CaseInsensitive) == 0);
        };
    };
    for (const ViewCommand& item : kViewCommands) {
        QAction* action = c.action(item.id, tr(item.menuText));
        action->setCheckable(true);
        view->addAction(action);
        c.setHandler(item.id, [this, id = item.id] { SelectViewById(id); });
        c.setUpdateHandler(item.id, checkCurrent(item.id));
    }
    // These ids are not in kViewCommands, so ViewComboIndex() gives 0 for them and
    // SelectViewById() turns them into the default view.
    for (const int id : kHiddenViewCommands) {
        c.action(id);
        c.setHandler(id, [this, id] { SelectViewById(id); });
        c.setUpdateHandler(id, checkCurrent(id));
    }
    view->addSeparator();
    createAlphabetMenu(view);
    view->addSeparator();
    // The check marks are brought up to date each time the menu opens, so changing the view by
    // another way needs no call here.
    connect(view, &QMenu::aboutToShow, &c, &CommandRegistry::updateAll);
}

void CMainFrame::registerPaneCommands()
{
    CommandRegistry& c = commands();
    QMenu* view = menuBar()->findChild<QMenu*>();
    // The menu is found by its translated title, so this text must stay the same as the one in
    // registerViewCommands(). The first menu found above is only the fallback.
    for (QAction* a : menuBar()->actions())
        if (a->text() == tr("&View"))
            view = a->menu();
    // The category tree gets an entry too: once closed it has no other way back.
    const std::pair<int, const char*> shown[] = {
        {32814, "Lookup &Queue"}, {32813, "Domain &Pad"}, {32812, "Domain Ca&tegories"}};
    for (const auto& [id, text] : shown)
        view->addAction(c.action(id, tr(text)));
    for (const PaneCommand& item : kPaneCommands) {
        QAction* action = c.action(item.command);
        action->setCheckable(true);
        // The pane id is copied into the handler, which runs long after this loop has ended.
        c.setHandler(item.command, [this, pane = item.pane] { togglePane(pane); });
        c.setUpdateHandler(item.command, [this, pane = item.pane](QAction& a) {
            // The check follows the dock itself, so a pane closed with its own button is shown as
            // unchecked too. A pane not yet created counts as hidden.
            const QDockWidget* dock = dockingPane(pane);
            a.setChecked(dock && dock->isVisible());
        });
    }
}

void CMainFrame::togglePane(int paneId)
{
    QDockWidget* pane = dockingPane(paneId);
    if (!pane)
        return;
    // Visible means shown at this moment: a pane lying behind another tab is not visible, so the
    // command brings it up and does not close it.
    if (pane->isVisible()) {
        pane->close();
        return;
    }
    pane->show();
    // The refresh follows the showing, with the pane's own id as hint. For the domain pad this
    // sets the item count again.
    OnRefreshHint(paneId);
}

int CMainFrame::ViewComboIndex(int commandId)
{
    for (const ViewCommand& item : kViewCommands)
        if (item.id == commandId)
            return item.comboIndex;
    // The same answer as for the default view, so 0 alone does not tell a known id from an unknown
    // one.
    return 0;
}

void CMainFrame::SelectViewById(int commandId)
{
    // Index 0 means the default view or an id the table does not have, perhaps from the stored
    // setting; both become 32800. So 32804 turns into 32800, while 32801 has index 3 and stays.
    if (ViewComboIndex(commandId) == 0)
        commandId = kDefaultViewId;
    // The combo box and the list view may each be missing, and each is set on its own.
    if (m_viewsCombo)
        m_viewsCombo->setCurrentIndex(ViewComboIndex(commandId));
    if (m_listView)
        m_listView->SelectView(commandId);
}

// Panes.

bool CMainFrame::CreateDockingPanes()
{
    QDockWidget* queue =
        AddDockingPane(kLookupQueuePane, tr("Lookup Queue"), Qt::LeftDockWidgetArea);
    QDockWidget* pad =
        AddDockingPane(kDomainPadPane, tr("Domain Scratch Pad"), Qt::LeftDockWidgetArea);
    queue->resize(250, 120);
    pad->resize(250, 120);
    // Puts both panes in one place as tabs, the pad next to the queue; the category pane added
    // afterwards gets its own space in the left area.
    tabifyDockWidget(queue, pad);
    AddDockingPane(kCategoryPane, tr("Domain Categories"), Qt::LeftDockWidgetArea)
        ->resize(250, 300);
    return true;
}

QWidget* CMainFrame::CreatePaneWindow(int paneId)
{
    // Each window is made once: a second request for the same pane, like one for an unknown id,
    // returns null.
    if (paneId == kLookupQueuePane && !m_queueList) {
        // The list gets a function and not a pointer, so it asks for the queue anew each time and
        // copes with an engine that does not exist yet.
        m_queueList = new CLookupQueueList(
            [this]() -> const LookupQueue* { return m_engine ? &m_engine->queue() : nullptr; },
            this);
        m_queueList->UpdateItemCount();
        return m_queueList;
    }
    if (paneId == kDomainPadPane && !m_padList) {
        // The document is asked for on each call too, so the pad does not hold on to one that has
        // been replaced.
        m_padList = new CDomainPadList([this] { return document(); }, this);
        // m_padList is already set at this point, so this refresh gives the new list its item
        // count.
        OnRefreshHint(kDomainPadPane);
        return m_padList;
    }
    if (paneId == kCategoryPane && !m_categoryTree)
        return createCategoryTree();
    return nullptr;
}

// Refresh and closing.

namespace {

/// What the detail caption adds for a domain whose last lookup failed.
QString lookupFailureNote(const CKestravaDoc& doc, const QString& domain)
{
    // The note comes from a cell of the domain's row; an empty cell means there is no failure to
    // show and adds nothing to the caption.
    const QString failure = doc.GetDomainCell(domain, DomainTableColumns::LookupFailure);
    return failure.isEmpty() ? QString()
                             : QStringLiteral("  \u2014  Last lookup failed: ") + failure;
}

} // namespace

int CMainFrame::OnRefreshHint(int hint)
{
    const CKestravaDoc* doc = document();
    // The return value tells whether there was a document to refresh from: 0 without one, 1
    // otherwise.
    if (!doc)
        return 0;
    refreshCategoryTree(hint);
    // The pad is counted only for its own hint or a full refresh, while the caption further down
    // is renewed for every hint.
    if (m_padList && (hint == kDomainPadPane || hint == DocumentFrame::RefreshAll))
        m_padList->SetItemCount(int(doc->domainPad().size()));
    if (hint == -1 || hint == kQuickHelpPane)
        RefreshHelpPane();
    if (m_caption) {
        QString selected = doc->GetSelectedDomain().trimmed();
        if (selected.isEmpty())
            selected = CKestravaDoc::NoDomainSelectedText();
        // The text is built anew each time, so a failure note disappears once the cell is empty or
        // another domain is selected.
        m_caption->setText(selected + lookupFailureNote(*doc, selected));
    }
    return 1;
}

bool CMainFrame::CanCloseFrame()
{
    // A refused close ends here, before the pane states are written; they are saved only when the
    // window may really close.
    if (!m_closeGuard.canClose(*this))
        return false;
    SavePaneStates();
    return true;
}

void CMainFrame::OnStartupComplete()
{
    // The setting is kept in a member before the base class finishes the startup, so the pending
    // check is already known to whatever runs from there.
    m_newsCheckPending =
        GetProfileInt(kSettingsSection, QStringLiteral("Check Product News on Startup"), 0) != 0;
    CTarnwickFrame::OnStartupComplete();
    // Comes after the base class, so the test for a ribbon sees the state at the end of the
    // startup.
    ShowStandardToolBar();
}

bool CMainFrame::SaveProjectAs()
{
    return CTarnwickFrame::SaveProjectAs();
}

void CMainFrame::AddToRecentFileList(const QString& path)
{
    // The list of recent files belongs to the application object; without one the path is not
    // recorded.
    if (CTarnwickApp* app = CTarnwickApp::instance())
        app->AddToRecentFileList(path);
}

void CMainFrame::ReportUnreadableProject(const QString& path, const QString& message)
{
    // The application object reports the file when there is one. Otherwise the message alone is
    // shown as a warning, without the path, so the user still hears of the failure.
    if (CTarnwickApp* app = CTarnwickApp::instance())
        app->ReportUnreadableProject(path, message);
    else
        UiServices::prompter().showMessage(message, QString(), MessageButtons::Ok,
                                           MessageIcon::Warning);
}
