/*
 * Moves a main window between its classic bars and a ribbon built on the same actions. ShowRibbon
 * records and hides the toolbars, then fills a new host toolbar with a RibbonBar; ShowClassic
 * retires that host and brings back what was recorded. A set m_host marks the ribbon form, and
 * m_shownBars is filled only on the way out of the classic form, so the ribbon may be rebuilt in
 * between. A replaced host goes to m_retirer, which picks the time of its deletion.
 */
#include "shell/RibbonHost.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameCommand.h"
#include "shell/RibbonBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

const QString kRibbonHostCommandBars = QStringLiteral("CommandBars");
const QString kQuickAccess = QStringLiteral("QuickAccess");

struct RibbonCaptionEntry
{
    int id;
    const char* caption;
};

// An id missing from this table has no short caption, and RibbonCaption returns an empty string
// for it.
constexpr RibbonCaptionEntry kRibbonCaptions[] = {
    {57601, "Open"},      {57603, "Save"},        {32963, "Add Domain"}, {32775, "Add"},
    {32776, "Import"},    {32780, "Delete"},      {32781, "Wipe"},       {32782, "Whois"},
    {32783, "Whois All"}, {32784, "DNS"},         {32785, "DNS All"},    {32796, "Selective"},
    {32797, "Lookup All"}, {32798, "Stop Some"},  {32799, "Stop All"},   {2208, "Setup"},
    {32915, "Diag"},      {32965, "Theme"},       {57664, "About"},      {32777, "From Keywords"},
    {32778, "From Templates"},
};


// Goes down the submenus depth first, in menu order. An action that opens a submenu adds only what
// lies below it, and an action whose id is 0 adds nothing.
void collectMenu(const QMenu* menu, QList<int>& ids)
{
    for (const QAction* action : menu->actions()) {
        if (action->menu())
            collectMenu(action->menu(), ids);
        else if (const int id = CommandIdOf(action))
            ids.append(id);
    }
}

// Menus come in bar order, which ShowRibbon relies on: it takes the first as the File menu. Bar
// entries that open no menu are left out.
QList<QMenu*> menuBarMenus(const QMainWindow& frame)
{
    QList<QMenu*> menus;
    if (const QMenuBar* bar = frame.menuBar())
        for (const QAction* entry : bar->actions())
            if (entry->menu())
                menus.append(entry->menu());
    return menus;
}

/// Every action of a menu and its submenus that has a shortcut.
void collectShortcuts(const QMenu* menu, QList<QAction*>& actions)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collectShortcuts(action->menu(), actions);
        else if (!action->shortcut().isEmpty())
            actions.append(action);
    }
}

} // namespace

RibbonHost::Form RibbonHost::FrameworkForm()
{
    return Form{{2280, 2281, 1430, 2113, 2114, 2112, 57664}, false, false};
}

RibbonHost::Form RibbonHost::ProgramForm()
{
    return Form{{2281, 32965, 1430, 2113, 2114, 2112, 57664}, true, true};
}

RibbonHost::RibbonHost(QMainWindow& frame, CommandRegistry& commands)
    : m_frame(frame), m_commands(commands), m_retirer(commands)
{
}

RibbonHost::~RibbonHost() = default;

RibbonBar* RibbonHost::ribbon() const
{
    return m_ribbon.data();
}

QString RibbonHost::RibbonCaption(int commandId)
{
    for (const RibbonCaptionEntry& entry : kRibbonCaptions)
        if (entry.id == commandId)
            return QString::fromLatin1(entry.caption);
    return QString();
}

// Menus come first, then toolbars, hidden ones too. Ids are not made unique: a command in one menu
// and on one toolbar is listed twice.
QList<int> RibbonHost::ClassicCommands(const QMainWindow& frame)
{
    QList<int> ids;
    for (const QMenu* menu : menuBarMenus(frame))
        collectMenu(menu, ids);
    for (const QToolBar* bar : frame.findChildren<QToolBar*>()) {
        if (bar->objectName() == QStringLiteral("The Ribbon"))
            continue;
        for (const QAction* action : bar->actions())
            if (const int id = CommandIdOf(action))
                ids.append(id);
    }
    return ids;
}

QList<int> RibbonHost::LoadQuickAccess()
{
    QList<int> ids;
    // For example, "57601, x,-3,57603" gives 57601 and 57603: "x" is no number and -3 is not
    // positive.
    const QString saved = GetProfileString(kRibbonHostCommandBars, kQuickAccess, QString());
    for (const QString& part : saved.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok && id > 0) // a damaged entry is dropped, the rest kept
            ids.append(id);
    }
    return ids;
}

void RibbonHost::SaveQuickAccess(const QList<int>& ids)
{
    QStringList parts;
    for (const int id : ids)
        parts.append(QString::number(id));
    WriteProfileString(kRibbonHostCommandBars, kQuickAccess, parts.join(QLatin1Char(',')));
}

RibbonBar* RibbonHost::ShowRibbon(const Form& form,
                                  const std::function<void(RibbonBar&)>& createTabs)
{
    // Only the step out of the classic form records the bars. On a rebuild they are hidden
    // already, so recording again would lose them and ShowClassic could not bring them back.
    if (!m_host) {
        m_shownBars.clear();
        for (QToolBar* bar : m_frame.findChildren<QToolBar*>()) {
            // Asked relative to the frame, this also holds while the frame itself is not on
            // screen, when isVisible() would be false for every bar.
            if (bar->isVisibleTo(&m_frame))
                m_shownBars.append(bar);
            bar->hide();
        }
    }
    retireHost(); // a rebuild starts from nothing
    QList<QMenu*> menus = menuBarMenus(m_frame);
    m_frame.menuBar()->hide();
    // The toolbars' show/hide menu would bring the classic bars back.
    m_frame.setContextMenuPolicy(Qt::PreventContextMenu);

    m_host = new QToolBar(QObject::tr("The Ribbon"), &m_frame);
    // ClassicCommands skips the toolbar of this name.
    m_host->setObjectName(QStringLiteral("The Ribbon"));
    m_host->setMovable(false);
    m_host->setFloatable(false);
    m_host->toggleViewAction()->setVisible(false);
    m_frame.addToolBar(Qt::TopToolBarArea, m_host);
    // As a child of the host, the ribbon is deleted with it.
    m_ribbon = new RibbonBar(m_commands, m_host);
    m_host->addWidget(m_ribbon);

    // The system button: the File menu, in the program's form with the
    // customisation before its last entry.
    auto* system = new QMenu(m_ribbon);
    // The actions are shared with the File menu, not moved: QMenu::addAction takes no ownership,
    // so the menu still has them when the classic form returns.
    const QList<QAction*> items = menus.isEmpty() ? QList<QAction*>() : menus.first()->actions();
    for (int i = 0; i < items.size(); ++i) {
        // With five entries, i == 4 puts the customisation in fifth place and the old last entry
        // in sixth.
        if (form.customizeInSystemMenu && i == items.size() - 1)
            system->addAction(m_commands.action(kCustomize));
        system->addAction(items[i]);
    }
    // An empty File menu never enters the loop, so the customisation is added here.
    if (form.customizeInSystemMenu && items.isEmpty())
        system->addAction(m_commands.action(kCustomize));
    m_ribbon->setSystemMenu(system);
    for (const int id : form.tabRowButtons)
        m_ribbon->addTabRowButton(id);
    if (createTabs)
        createTabs(*m_ribbon);
    // The menus the tabs do not cover stay one click away.
    RibbonGroup* more = m_ribbon->addGroup(QObject::tr("Menus"), QObject::tr("Menus"));
    // Starts at 1, as the first menu is behind the system button. A title such as "&Edit" shows as
    // "Edit".
    for (int i = 1; i < menus.size(); ++i)
        more->addMenuButton(menus[i]->title().remove(QLatin1Char('&')), menus[i]);
    if (form.shortCaptions)
        for (const RibbonCaptionEntry& entry : kRibbonCaptions)
            m_ribbon->setButtonCaption(entry.id, QString::fromLatin1(entry.caption));
    // Shortcuts work while their action sits on a shown widget; the menu
    // bar is hidden now.
    QList<QAction*> shortcuts;
    for (const QMenu* menu : menus)
        collectShortcuts(menu, shortcuts);
    m_ribbon->addActions(shortcuts);

    m_ribbon->setQuickAccessCustomizeCommand(kCustomizeQuickAccess);
    // The test is for the entry, not for a non-empty list: a saved row that reads as empty still
    // replaces the one from createTabs.
    if (ProfileRegistry::application()->contains(kRibbonHostCommandBars, kQuickAccess))
        m_ribbon->setQuickAccess(LoadQuickAccess());
    // Connected only after the row is filled, so that neither createTabs nor the loading above
    // writes the profile. With the ribbon as context, the connection ends with it.
    QObject::connect(m_ribbon, &RibbonBar::quickAccessChanged, m_ribbon,
                     [ribbon = m_ribbon.data()] { SaveQuickAccess(ribbon->quickAccess()); });
    m_commands.requestUpdate();
    return m_ribbon;
}

void RibbonHost::retireHost()
{
    if (!m_host)
        return;
    // The switch may come from one of the ribbon's own controls, whose
    // click is still under way: the ribbon leaves the window now and is
    // deleted once that click is over.
    QToolBar* host = m_host;
    // Cleared at once, so that ribbon() gives null and ShowRibbon can set up a new host while the
    // old one still awaits deletion.
    m_host = nullptr;
    m_ribbon = nullptr;
    m_frame.removeToolBar(host);
    // removeToolBar leaves the host a child of the frame, so it gives up its name before a new
    // host takes it.
    host->setObjectName(QString());
    m_retirer.retire(host);
}

void RibbonHost::ShowClassic()
{
    // Without a ribbon the classic bars stay as they are, including those the user has hidden.
    if (!m_host)
        return;
    retireHost();
    m_frame.menuBar()->show();
    m_frame.setContextMenuPolicy(Qt::DefaultContextMenu);
    // A bar deleted while the ribbon was shown is null here and is passed over.
    for (const QPointer<QToolBar>& bar : m_shownBars)
        if (bar)
            bar->show();
    m_shownBars.clear();
    m_commands.requestUpdate();
}
