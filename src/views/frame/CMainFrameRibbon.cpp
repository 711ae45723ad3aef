// The main frame's ribbon: its tabs, the views combo, the alphabet
// gallery, the switch between ribbon and classic bars and the manager's
// layout after a switch.

#include "views/frame/CMainFrame.h"

#include "platform/RegistryProfile.h"
#include "shell/CCustomizeCommandBarsDlg.h"
#include "shell/CommandImages.h"
#include "shell/CommandRegistry.h"
#include "shell/RibbonBar.h"
#include "shell/RibbonHost.h"
#include "uikit/CTWSplitterWnd.h"
#include "uikit/list/ListCommandIds.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/DomainListMenu.h"

#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The view used when no "Domain View ID" is stored. It is also the first entry of the views combo.
constexpr int kMainFrameRibbonDefaultViewId = 32800;
constexpr int kViewsCombo = 32837;
constexpr int kAlphabetGallery = 32871;
constexpr int kQuickAdd = 32963;
// Items 0 to 25 are the letters, 26 the digits and 27 all domains.
constexpr int kGalleryItems = 28;
constexpr int kGalleryItemSize = 18;

/// The view command of each entry of the views combo, in the combo's order.
constexpr int kComboViews[] = {32800, 32802, 32803, 32801, 32807, 32808, 32809};
// Must stay in step with kComboViews: the chosen index picks the view there. followCustomView in
// turn relies on the custom views being entries 4 to 6, so a new entry placed before them shifts
// that range too.
constexpr const char* kComboTexts[] = {
    "Important Dates", "Registrar Information", "Name Server Data", "Domain Contacts",
    "Custom View A",   "Custom View B",         "Custom View C",
};

/// The domain list's commands the ribbon holds: the drop-downs and tool
/// tips show the texts of the list's context menu. A control of a command
/// without a caption would show as a blank entry.
constexpr int kListCommandIds[] = {32862, 32863, 1455, 1454, 32922, 2163,
                                   32909, 32923, 2159, 32910, 32953, 32954};

// Item 0 names the letter A and item 25 the letter Z; 26 is the text for numbers, and 27 falls
// through to all domains.
QString galleryItemText(int item)
{
    if (item < 26)
        return QStringLiteral("Display all domains that start with the letter '%1'")
            .arg(QChar(u'A' + item));
    return item == 26 ? QStringLiteral("Display all domains that start with a number")
                      : QStringLiteral("Display all domains");
}

} // namespace

// Gives the ribbon's commands their captions and handlers. Both customize commands open the same
// dialog, on page 0 for the command bars and page 2 for the quick-access row.
void CMainFrame::registerRibbonCommands()
{
    CommandRegistry& c = commands();
    c.action(RibbonHost::kCustomize, tr("Customize..."));
    c.setHandler(RibbonHost::kCustomize, [this] { CustomizeCommandBars(0); });
    c.action(RibbonHost::kCustomizeQuickAccess, tr("&Customize Quick Access Toolbar..."));
    c.setHandler(RibbonHost::kCustomizeQuickAccess, [this] { CustomizeCommandBars(2); });
    for (const int id : kListCommandIds)
        c.action(id, DomainListMenuText(id));
    c.action(int(ListViewCommand::SetupColumns), tr("Setup Columns..."));
    c.action(kViewsCombo, tr("Views"));
    c.action(kAlphabetGallery);
    registerCustomViewCommands();
}

QComboBox* CMainFrame::viewsCombo() const
{
    return m_viewsCombo.data();
}

// The steps depend on their order. The combo pointer is dropped before the base class swaps the
// bars, and the stored view is selected only afterwards, when a new ribbon's combo can exist. The
// ribbon then gets the manager's layout, while the classic bars get their command images.
void CMainFrame::ApplyRibbonSetting()
{
    const bool useRibbon = GetProfileInt(kSettingsSection, QStringLiteral("Use Ribbon"), 0) != 0;
    m_viewsCombo = nullptr; // it goes with its ribbon
    CTarnwickFrame::ApplyRibbonSetting();
    SelectViewById(GetProfileInt(kSettingsSection, QStringLiteral("Domain View ID"),
                                 kMainFrameRibbonDefaultViewId));
    if (useRibbon)
        ShowDomainManager();
    else
        InitCommandImages(commands());
    ShowStandardToolBar();
}

// The tabs are filled in through the callback, which receives the new bar. A null result from the
// host is reported as false.
bool CMainFrame::CreateRibbon()
{
    return ribbonHost().ShowRibbon(RibbonHost::ProgramForm(),
                                   [this](RibbonBar& bar) { CreateRibbonTabs(bar); }) != nullptr;
}

// Sets the same three commands as the current row and as the default set. CreateRibbonTabs repeats
// that default set, so a change here has to be made there as well.
bool CMainFrame::SetupQuickAccess(RibbonBar& bar)
{
    const QList<int> row{57603, 32775, 57607};
    bar.setQuickAccess(row);
    bar.setQuickAccessDefaults(row);
    return true;
}

// Builds two tabs, "Domain Manager" and "Output", group by group; the order of the calls is the
// order in which groups and controls are added. The views combo and the quick-add box are kept in
// members for use after the ribbon is built.
bool CMainFrame::CreateRibbonTabs(RibbonBar& bar)
{
    const QString manager = tr("Domain Manager");
    // The quick-access row's default set, for "Reset".
    bar.setQuickAccessDefaults({57603, 32775, 57607});
    RibbonGroup* projects = bar.addGroup(manager, tr("Projects"));
    projects->addButton(57600);
    projects->addButton(57601);
    projects->addSplitButton(57603, {57603, 2209, 2116});
    projects->addSplitButton(57607, {57607, 57606});

    RibbonGroup* add = bar.addGroup(manager, tr("Add / Delete Domains"));
    m_ribbonQuickAdd = new QComboBox;
    m_ribbonQuickAdd->setProperty("commandId", kQuickAdd);
    m_ribbonQuickAdd->setEditable(true);
    // Pressing Enter must run the add command, not add the typed text to the drop-down list, which
    // an editable combo does by default.
    m_ribbonQuickAdd->setInsertPolicy(QComboBox::NoInsert);
    m_ribbonQuickAdd->setFixedWidth(130);
    m_ribbonQuickAdd->lineEdit()->setPlaceholderText(tr("New Domain To Add"));
    m_ribbonQuickAdd->setToolTip(tr("Add Domain"));
    connect(m_ribbonQuickAdd->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { commands().execute(kQuickAdd); });
    add->addWidget(m_ribbonQuickAdd);
    add->addButton(32775);
    add->addButton(32776);
    add->addButton(32974, tr("API Import"));
    add->addSplitButton(32780, {32780, 32781});

    RibbonGroup* lookups = bar.addGroup(manager, tr("Domain Lookups"));
    for (const int id : {32782, 32784, 32796, 32797, 32799, 32798})
        lookups->addButton(id);

    RibbonGroup* views = bar.addGroup(manager, tr("Views"));
    // One from an earlier ribbon goes with that ribbon, which may still be
    // on its way out.
    m_viewsCombo = new QComboBox;
    m_viewsCombo->setProperty("commandId", kViewsCombo);
    m_viewsCombo->setFixedWidth(130);
    for (const char* text : kComboTexts)
        m_viewsCombo->addItem(tr(text));
    // activated is sent only when the user picks an entry, not when code sets the index. Moving
    // the combo to match the view on show therefore does not select that view a second time.
    connect(m_viewsCombo, &QComboBox::activated, this, [this](int index) {
        // The index is checked against the table before it is used. Entry 3, "Domain Contacts",
        // selects view 32801: the ids do not run in the combo's order.
        if (index >= 0 && index < int(std::size(kComboViews)) && m_listView)
            m_listView->SelectView(kComboViews[index]);
    });
    views->addWidget(m_viewsCombo);
    // Has to come after the combo is filled, because createCustomViewSetup reads its current index
    // for the button's first state.
    QToolButton* setupView = createCustomViewSetup(views);
    // Unlike activated above, this signal also reports changes made by code, so the button follows
    // the combo however the view was changed. The button is the context object, which ends the
    // connection with it.
    connect(m_viewsCombo, &QComboBox::currentIndexChanged, setupView,
            [setupView](int index) { followCustomView(setupView, index); });
    views->addWidget(setupView);
    views->addCheckBox(32813);
    views->addCheckBox(32814);

    RibbonGroup* display = bar.addGroup(manager, tr("Display"));
    display->addWidget(createAlphabetGallery(display));

    RibbonGroup* setup = bar.addGroup(manager, tr("Setup"));
    setup->addSplitButton(32853, {32853, 32915, 32953, 32954});
    setup->addSplitButton(2208, {2208, 1452, 32849});
    setup->addButton(32849);
    setup->addButton(32889); // the sidebar's column setup

    const QString output = tr("Output");
    RibbonGroup* print = bar.addGroup(output, tr("Print"));
    for (const int id : {57607, 57609, 57606})
        print->addButton(id);
    RibbonGroup* copy = bar.addGroup(output, tr("Copy To Clipboard"));
    copy->addButton(32862, tr("Selected Names"));
    copy->addButton(32863, tr("All Names"));
    copy->addButton(1455, tr("Selected Rows"));
    copy->addButton(1454, tr("All Rows"));
    RibbonGroup* selected = bar.addGroup(output, tr("Export Selected"));
    selected->addButton(32922, tr("Domain Names"));
    selected->addButton(2163, tr("Rows To CSV"));
    selected->addButton(32909, tr("Whois Records"));
    RibbonGroup* all = bar.addGroup(output, tr("Export All (Current Display)"));
    all->addButton(32923, tr("Domain Names"));
    all->addButton(2159, tr("Rows To CSV"));
    all->addButton(32910, tr("Whois Records"));
    return true;
}

// The gallery is a child of the given parent, and the grid and buttons belong to the gallery, so
// the whole is freed together.
QWidget* CMainFrame::createAlphabetGallery(QWidget* parent)
{
    // The letters in a grid, then the digits and all domains.
    auto* gallery = new QWidget(parent);
    gallery->setObjectName(QStringLiteral("alphabetGallery"));
    gallery->setProperty("commandId", kAlphabetGallery);
    auto* grid = new QGridLayout(gallery);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    constexpr int columns = 10;
    for (int item = 0; item < kGalleryItems; ++item) {
        auto* button = new QToolButton(gallery);
        button->setAutoRaise(true);
        button->setText(item < 26    ? QString(QChar(u'A' + item))
                        : item == 26 ? QStringLiteral("#")
                                     : QStringLiteral("*"));
        button->setToolTip(galleryItemText(item));
        button->setMinimumSize(kGalleryItemSize, kGalleryItemSize);
        // Keeps the item number on the button, so a button can be told apart by number and not
        // only by its text.
        button->setProperty("galleryItem", item);
        connect(button, &QToolButton::clicked, this, [this, item] { OnAlphabetItem(item); });
        // Ten to a row: item 9 ends row 0, item 10 starts row 1, and item 27, all domains, lands
        // in row 2, column 7.
        grid->addWidget(button, item / columns, item % columns);
    }
    return gallery;
}

// Shows the outer splitter before the list takes the focus, since a hidden widget cannot hold it.
// The pane states and the refresh follow once the layout is visible.
void CMainFrame::ShowDomainManager()
{
    if (m_outer)
        m_outer->show();
    if (m_listView)
        m_listView->setFocus();
    ApplyManagerPaneStates();
    OnRefreshHint(-1);
}

// Runs the dialog modally, opened on the given page. The quick-access row is saved however the
// dialog was closed, as its result is not looked at.
void CMainFrame::CustomizeCommandBars(int page)
{
    CCustomizeCommandBarsDlg dialog(commands(), ribbon(), this);
    dialog.setCurrentPage(page);
    dialog.exec();
    // With the classic bars there is no ribbon, and so no quick-access row to save.
    if (RibbonBar* bar = ribbon())
        RibbonHost::SaveQuickAccess(bar->quickAccess());
    PostCommand(32973);
}
