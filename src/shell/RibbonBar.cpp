#include "shell/RibbonBar.h"

#include "shell/CommandRegistry.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

/// A tab's page: as high as its groups plus a scroll bar, as narrow as the
/// window needs.
class PageScroller final : public QScrollArea
{
public:
    explicit PageScroller(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    QSize sizeHint() const override
    {
        QSize size = widget() ? widget()->sizeHint() : QSize();
        size.rheight() += horizontalScrollBar()->sizeHint().height();
        return size;
    }
    QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }
};

} // namespace

namespace {

const char* const kCommandProperty = "commandId";
constexpr int kLargeImage = 32;
constexpr int kSmallImage = 16;

/// A caption without its mnemonic marks and trailing dots, as a button
/// shows it.
QString buttonText(const QString& text)
{
    QString shown = text;
    shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    while (shown.endsWith(QLatin1Char('.')))
        shown.chop(1);
    return shown.section(QLatin1Char('\n'), 0, 0).trimmed();
}

/// Keeps the button in step with the action: the action is the one place of
/// the caption, image, enabled and checked state.
void bindButton(QToolButton* button, QAction* action, const QString& caption)
{
    button->setProperty(kCommandProperty, CommandIdOf(action));
    const auto sync = [button, action, caption] {
        button->setText(caption.isEmpty() ? buttonText(action->text()) : caption);
        button->setIcon(action->icon());
        button->setToolTip(buttonText(action->text()));
        button->setEnabled(action->isEnabled());
        button->setCheckable(action->isCheckable());
        button->setChecked(action->isChecked());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(action, &QAction::toggled, button, sync);
    QObject::connect(button, &QToolButton::clicked, action, [action, button] {
        action->trigger();
        button->setChecked(action->isChecked()); // the click toggled the button itself
    });
}

void collectMenu(const QMenu* menu, QList<int>& ids)
{
    if (!menu)
        return;
    for (const QAction* action : menu->actions()) {
        if (action->menu())
            collectMenu(action->menu(), ids);
        else if (const int id = CommandIdOf(action))
            ids.append(id);
    }
}

} // namespace

int CommandIdOf(const QAction* action)
{
    return action ? action->property(kCommandProperty).toInt() : 0;
}

// RibbonGroup.

RibbonGroup::RibbonGroup(CommandRegistry& commands, const QString& caption, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_controls(new QHBoxLayout), m_caption(caption)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 2);
    box->setSpacing(1);
    m_controls->setSpacing(2);
    box->addLayout(m_controls, 1);
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignHCenter);
    label->setEnabled(false); // drawn in the muted colour of captions
    box->addWidget(label);
}

QString RibbonGroup::caption() const
{
    return m_caption;
}

QToolButton* RibbonGroup::makeButton(int id, const QString& caption)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kLargeImage, kLargeImage));
    bindButton(button, m_commands.action(id), caption);
    return button;
}

QToolButton* RibbonGroup::addButton(int id, const QString& caption)
{
    QToolButton* button = makeButton(id, caption);
    m_controls->addWidget(button);
    return button;
}

QToolButton* RibbonGroup::addSplitButton(int id, const QList<int>& dropDown)
{
    QToolButton* button = makeButton(id, QString());
    auto* menu = new QMenu(button);
    for (const int item : dropDown)
        menu->addAction(m_commands.action(item));
    connect(menu, &QMenu::aboutToShow, &m_commands, &CommandRegistry::updateAll);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    m_controls->addWidget(button);
    return button;
}

QToolButton* RibbonGroup::addCheckBox(int id)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(kSmallImage, kSmallImage));
    bindButton(button, m_commands.action(id), QString());
    // Check boxes stack in a column beside the larger controls.
    QVBoxLayout* column = nullptr;
    if (m_controls->count() > 0)
        column = qobject_cast<QVBoxLayout*>(m_controls->itemAt(m_controls->count() - 1)->layout());
    if (!column) {
        column = new QVBoxLayout;
        column->setSpacing(0);
        m_controls->addLayout(column);
    }
    column->addWidget(button);
    return button;
}

QToolButton* RibbonGroup::addMenuButton(const QString& caption, QMenu* menu)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(caption);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    connect(menu, &QMenu::aboutToShow, &m_commands, &CommandRegistry::updateAll,
            Qt::UniqueConnection);
    m_controls->addWidget(button);
    return button;
}

void RibbonGroup::addWidget(QWidget* widget)
{
    widget->setParent(this);
    m_controls->addWidget(widget);
}

// RibbonBar.

RibbonBar::RibbonBar(CommandRegistry& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_quickRow(new QHBoxLayout),
      m_systemButton(new QToolButton(this)), m_tabRowButtons(new QHBoxLayout),
      m_tabs(new QTabWidget(this)), m_quickMenuButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("RibbonBar"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_quickRow->setSpacing(0);
    m_quickRow->addWidget(m_quickMenuButton);
    m_quickRow->addStretch(1);
    box->addLayout(m_quickRow);
    box->addWidget(m_tabs);

    m_quickMenuButton->setAutoRaise(true);
    m_quickMenuButton->setArrowType(Qt::DownArrow);
    m_quickMenuButton->setToolTip(tr("Customize Quick Access Toolbar"));
    m_quickMenuButton->setPopupMode(QToolButton::InstantPopup);
    m_quickMenuButton->setMenu(new QMenu(m_quickMenuButton));
    connect(m_quickMenuButton->menu(), &QMenu::aboutToShow, this, &RibbonBar::rebuildQuickAccess);

    m_systemButton->setText(tr("File"));
    m_systemButton->setPopupMode(QToolButton::InstantPopup);
    m_systemButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tabs->setCornerWidget(m_systemButton, Qt::TopLeftCorner);
    auto* corner = new QWidget(this);
    m_tabRowButtons->setContentsMargins(0, 0, 0, 0);
    m_tabRowButtons->setSpacing(0);
    corner->setLayout(m_tabRowButtons);
    m_tabs->setCornerWidget(corner, Qt::TopRightCorner);
    m_tabs->setDocumentMode(true);
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

RibbonBar::~RibbonBar() = default;

QWidget* RibbonBar::tabPage(const QString& tab)
{
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabText(i) == tab)
            return static_cast<QScrollArea*>(m_tabs->widget(i))->widget();
    // A tab wider than the window scrolls rather than widening the window
    // past the screen.
    auto* scroller = new PageScroller(m_tabs);
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addStretch(1);
    scroller->setWidget(page);
    m_tabs->addTab(scroller, tab);
    return page;
}

RibbonGroup* RibbonBar::addGroup(const QString& tab, const QString& caption)
{
    QWidget* page = tabPage(tab);
    auto* row = static_cast<QHBoxLayout*>(page->layout());
    auto* group = new RibbonGroup(m_commands, caption, page);
    // Groups stand before the stretch, separated by a thin line.
    if (row->count() > 1) {
        auto* line = new QFrame(page);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        row->insertWidget(row->count() - 1, line);
    }
    row->insertWidget(row->count() - 1, group);
    return group;
}

void RibbonBar::setSystemMenu(QMenu* menu)
{
    m_systemMenu = menu;
    m_systemButton->setMenu(menu);
    if (menu)
        connect(menu, &QMenu::aboutToShow, &m_commands, &CommandRegistry::updateAll,
                Qt::UniqueConnection);
}

void RibbonBar::addTabRowButton(int id)
{
    auto* button = new QToolButton(m_tabs->cornerWidget(Qt::TopRightCorner));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(kSmallImage, kSmallImage));
    bindButton(button, m_commands.action(id), QString());
    m_tabRowButtons->addWidget(button);
}

int RibbonBar::tabCount() const
{
    return m_tabs->count();
}

QString RibbonBar::tabText(int index) const
{
    return m_tabs->tabText(index);
}

QToolButton* RibbonBar::findButton(int id) const
{
    for (QToolButton* button : m_tabs->findChildren<QToolButton*>())
        if (button->property(kCommandProperty).toInt() == id)
            return button;
    return nullptr;
}

void RibbonBar::setButtonCaption(int id, const QString& caption)
{
    QToolButton* button = findButton(id);
    if (!button)
        return;
    QAction* action = m_commands.action(id);
    button->setText(caption);
    // Later changes of the action keep the short caption.
    connect(action, &QAction::changed, button, [button, caption] { button->setText(caption); });
}

void RibbonBar::setQuickAccess(const QList<int>& ids)
{
    QList<int> unique;
    for (const int id : ids)
        if (id != 0 && !unique.contains(id))
            unique.append(id);
    if (unique == m_quickAccess && m_quickButtons.size() == unique.size())
        return;
    m_quickAccess = unique;
    qDeleteAll(m_quickButtons);
    m_quickButtons.clear();
    for (const int id : m_quickAccess) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(kSmallImage, kSmallImage));
        bindButton(button, m_commands.action(id), QString());
        m_quickRow->insertWidget(int(m_quickButtons.size()), button);
        m_quickButtons.append(button);
    }
    Q_EMIT quickAccessChanged();
}

void RibbonBar::setQuickAccessCustomizeCommand(int id)
{
    m_quickCustomize = id;
}

void RibbonBar::rebuildQuickAccess()
{
    // The row's menu: the ribbon's commands to tick on or off, then the
    // customisation.
    QMenu* menu = m_quickMenuButton->menu();
    menu->clear();
    QList<int> offered = m_quickDefaults;
    for (const int id : m_quickAccess)
        if (!offered.contains(id))
            offered.append(id);
    for (const int id : offered) {
        QAction* item = menu->addAction(buttonText(m_commands.action(id)->text()));
        item->setCheckable(true);
        item->setChecked(m_quickAccess.contains(id));
        connect(item, &QAction::triggered, this, [this, id](bool on) {
            QList<int> ids = m_quickAccess;
            if (on)
                ids.append(id);
            else
                ids.removeAll(id);
            setQuickAccess(ids);
        });
    }
    if (m_quickCustomize != 0) {
        menu->addSeparator();
        menu->addAction(m_commands.action(m_quickCustomize));
    }
}

QList<int> RibbonBar::reachableCommands() const
{
    QList<int> ids;
    collectMenu(m_systemMenu, ids);
    for (const QWidget* widget : findChildren<QWidget*>()) {
        if (const int id = widget->property(kCommandProperty).toInt())
            ids.append(id);
        if (const auto* button = qobject_cast<const QToolButton*>(widget);
            button && button != m_quickMenuButton && button != m_systemButton)
            collectMenu(button->menu(), ids);
    }
    return ids;
}
