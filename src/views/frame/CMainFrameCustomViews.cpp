// The set-up of the three custom views: their columns and their colours,
// chosen from the menu of the view-setup control next to the views combo.

#include "views/frame/CMainFrame.h"

#include "shell/CommandRegistry.h"
#include "shell/RibbonBar.h"
#include "uikit/list/ListFrameServices.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/SetupDomainViewColumns.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {

constexpr int kFirstCustomView = 32807; // views A, B, C follow in order
constexpr int kCustomViews = 3;
// The three column commands are 32839 to 32841 and the three colour commands 32842 to 32844, so
// the ranges touch. With a fourth custom view, its columns command would be 32839 + 3 = 32842, the
// colours command of view A; the ids must be moved before kCustomViews grows.
constexpr int kFirstColumnsCommand = 32839;
constexpr int kFirstColoursCommand = 32842;
constexpr int kFirstCustomViewMenu = 161;
constexpr int kColumnSetupImage = 32810; // the column set-up, whose image the control shows

// Index 0 gives "Custom View - A" and index 2 "Custom View - C". SetupCustomView compares this
// text with the section name of the list view and hands it to the set-up dialogs, so a change here
// breaks the match.
QString customViewName(int index)
{
    return QStringLiteral("Custom View - ") + QChar(u'A' + index);
}

} // namespace

void CMainFrame::registerCustomViewCommands()
{
    CommandRegistry& c = commands();
    for (int index = 0; index < kCustomViews; ++index) {
        c.setHandler(kFirstColumnsCommand + index,
                     [this, index] { SetupCustomView(index, false); });
        c.setHandler(kFirstColoursCommand + index, [this, index] { SetupCustomView(index, true); });
    }
}

// Serves the ids 161 to 163 and returns null for others, which callers must check. The caller owns
// the menu but not its actions: they are the registry's own, so deleting the menu leaves the
// commands intact.
std::unique_ptr<QMenu> CMainFrame::customViewMenu(int resourceId)
{
    const int index = resourceId - kFirstCustomViewMenu;
    if (index < 0 || index >= kCustomViews)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    menu->addAction(commands().action(kFirstColumnsCommand + index));
    menu->addAction(commands().action(kFirstColoursCommand + index));
    return menu;
}

QToolButton* CMainFrame::createCustomViewSetup(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("customViewSetup"));
    button->setProperty("commandId", kCustomViewSetup);
    button->setText(tr("Setup View"));
    button->setToolTip(tr("Set up the columns or the colours of the custom view"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // In the colours of the scheme in use.
    QAction* columns = commands().action(kColumnSetupImage);
    const auto showImage = [button, columns] { button->setIcon(columns->icon()); };
    showImage();
    // With the button as the context object, Qt drops the connection when the button is destroyed,
    // so the captured pointer is not used after a ribbon is torn down.
    connect(columns, &QAction::changed, button, showImage);
    connect(button, &QToolButton::clicked, this, [this] { OnCustomViewMenu(ribbon()); });
    // Sets the starting state, since the combo signals changes only. Without a combo, index 0
    // stands in, which is no custom view and leaves the button disabled.
    followCustomView(button, m_viewsCombo ? m_viewsCombo->currentIndex() : 0);
    return button;
}

// Combo index 5 gives custom index 1, so the control carries command 32808 and is enabled. Index
// 0, or -1 for no selection, falls below the range: the property becomes 0 and the control is
// disabled. OnCustomViewMenu later reads this property to know which menu to open.
void CMainFrame::followCustomView(QWidget* control, int comboIndex)
{
    // Entries 4 to 6 of the views combo are the custom views.
    const int index = comboIndex - 4;
    const bool custom = index >= 0 && index < kCustomViews;
    control->setProperty("viewCommand", custom ? kFirstCustomView + index : 0);
    control->setEnabled(custom);
}

int CMainFrame::OnCustomViewMenu(QWidget* bar)
{
    QWidget* control = nullptr;
    for (QWidget* child : bar ? bar->findChildren<QWidget*>() : QList<QWidget*>())
        if (child->property("commandId").toInt() == kCustomViewSetup)
            control = child;
    // A property of 0 from followCustomView, or no control at all, ends up negative here and opens
    // nothing.
    const int index = control ? control->property("viewCommand").toInt() - kFirstCustomView : -1;
    if (index < 0 || index >= kCustomViews)
        return 1;
    std::unique_ptr<QMenu> menu = LoadMenuResource(kFirstCustomViewMenu + index);
    if (!menu)
        return 1;
    delete m_customViewMenu;
    m_customViewMenu = menu.release();
    // The flags are passed again because setParent with a parent alone clears them, and the menu
    // would turn into a plain child widget instead of a popup.
    m_customViewMenu->setParent(this, m_customViewMenu->windowFlags());
    m_customViewMenu->setAttribute(Qt::WA_DeleteOnClose);
    // popup returns at once, unlike exec, so the menu has to outlive this call. That is why it was
    // released into the member and is deleted on close.
    m_customViewMenu->popup(control->mapToGlobal(control->rect().bottomLeft()));
    return 1;
}

QMenu* CMainFrame::customViewPopup() const
{
    return m_customViewMenu.data();
}

// A view that is not on show has no list to work through, so its settings are edited by name
// alone: colours through the current list services, columns through SetupDomainViewColumns.
// Without current list services the colours request does nothing.
void CMainFrame::SetupCustomView(int index, bool colours)
{
    if (index < 0 || index >= kCustomViews)
        return;
    const QString name = customViewName(index);
    // The view on show is set up through itself, so it shows the result.
    if (m_listView && m_listView->GetSectionName().compare(name, Qt::CaseInsensitive) == 0) {
        if (colours)
            m_listView->ShowColorsDialog(true);
        else
            m_listView->ShowSetupColumnsDialog();
        return;
    }
    if (colours) {
        if (ListFrameServices* lists = ListFrameServices::current())
            lists->runColorsDialog(name, true);
        return;
    }
    SetupDomainViewColumns(name, this);
}
