#include "shell/RibbonBar.h"

#include "shell/CommandImages.h"
#include "shell/CommandRegistry.h"
#include "shell/RibbonSplitButton.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

/// A tab's page: as high as its groups, as narrow as the window needs. When
/// the groups do not fit the width, they take smaller forms from the right:
/// first small buttons, then one button per group. Only a window too narrow
/// even for that scrolls.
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
        if (m_scrolls)
            size.rheight() += horizontalScrollBar()->sizeHint().height();
        return size;
    }
    QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }

    /// Gives every group the largest form with which the page fits. The
    /// forms follow from the width and the groups' widths alone, never
    /// from the forms shown before.
    void fitGroups()
    {
        QWidget* page = widget();
        const int available = viewport()->width();
        if (!page || available <= 0 || m_fitting)
            return;
        m_fitting = true;
        const QList<RibbonGroup*> groups =
            page->findChildren<RibbonGroup*>(QString(), Qt::FindDirectChildrenOnly);
        QList<RibbonGroup::Form> forms(groups.size(), RibbonGroup::Form::Large);
        int total = spaceBesideGroups();
        for (RibbonGroup* group : groups)
            total += group->widthIn(RibbonGroup::Form::Large);
        for (const RibbonGroup::Form smaller :
             {RibbonGroup::Form::Small, RibbonGroup::Form::Collapsed}) {
            for (qsizetype i = groups.size() - 1; i >= 0 && total > available; --i) {
                const int now = groups[i]->widthIn(forms[i]);
                const int then = groups[i]->widthIn(smaller);
                if (then < now) {
                    total -= now - then;
                    forms[i] = smaller;
                }
            }
        }
        for (qsizetype i = 0; i < groups.size(); ++i)
            groups[i]->setForm(forms[i]);
        const bool scrolls = total > available;
        if (scrolls != m_scrolls) {
            m_scrolls = scrolls;
            updateGeometry();
        }
        m_fitting = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A group asks for another size: its widths were measured again
        // (a new look or caption) or its form changed.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            fitGroups();
        return QScrollArea::eventFilter(watched, event);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        fitGroups();
    }

private:
    /// What the page needs besides its groups: margins and separators.
    int spaceBesideGroups() const
    {
        const QLayout* row = widget()->layout();
        if (!row)
            return 0;
        const QMargins margins = row->contentsMargins();
        int space = margins.left() + margins.right();
        int shown = 0;
        for (int i = 0; i < row->count(); ++i) {
            QWidget* item = row->itemAt(i)->widget();
            if (!item || item->isHidden())
                continue;
            ++shown;
            if (!qobject_cast<RibbonGroup*>(item))
                space += row->itemAt(i)->sizeHint().width();
        }
        return space + std::max(row->spacing(), 0) * std::max(shown - 1, 0);
    }

    bool m_fitting = false;
    bool m_scrolls = false;
};

} // namespace

namespace {

const char* const kCommandProperty = "commandId";
const char* const kMenuImageProperty = "showsMenuImage";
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
        // A split button's drop-down may be open to use while its own
        // command is not: it follows its commands itself.
        if (!qobject_cast<RibbonSplitButton*>(button))
            button->setEnabled(action->isEnabled());
        button->setCheckable(action->isCheckable());
        button->setChecked(action->isChecked());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(action, &QAction::toggled, button, sync);
    QObject::connect(button, &QToolButton::clicked, action, [action, button] {
        action->trigger();
        // The click toggled the button itself. The command has ended, and a
        // rebuild it started has only hidden the button.
        button->setChecked(action->isChecked());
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

namespace {

constexpr int kRowsPerColumn = 3;

/// A caption on two lines, split at the blank nearest its middle, for the
/// button that stands for a collapsed group.
QString twoLines(const QString& caption)
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char(' ') &&
            (best < 0 || qAbs(i - caption.size() / 2) < qAbs(best - caption.size() / 2)))
            best = i;
    }
    if (best < 0)
        return caption;
    QString lines = caption;
    lines[best] = QLatin1Char('\n');
    return lines;
}

} // namespace

RibbonGroup::RibbonGroup(CommandRegistry& commands, const QString& caption, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_panel(new QWidget(this)),
      m_collapsed(new QToolButton(this)), m_label(new QLabel(caption, this)), m_caption(caption)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 2);
    box->setSpacing(1);
    box->addWidget(m_panel, 1);
    box->addWidget(m_collapsed, 1, Qt::AlignHCenter);
    m_label->setAlignment(Qt::AlignHCenter);
    m_label->setEnabled(false); // drawn in the muted colour of captions
    box->addWidget(m_label);

    m_collapsed->setObjectName(QStringLiteral("collapsedGroup"));
    m_collapsed->setAutoRaise(true);
    m_collapsed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_collapsed->setIconSize(QSize(kLargeImage, kLargeImage));
    m_collapsed->setText(twoLines(caption));
    m_collapsed->setToolTip(caption);
    m_collapsed->hide();
    connect(m_collapsed, &QToolButton::clicked, this, &RibbonGroup::showPopup);
    watchLook(m_collapsed);
    watchLook(m_label);
    arrange(Form::Large);
}

RibbonGroup::~RibbonGroup() = default;

QString RibbonGroup::caption() const
{
    return m_caption;
}

QToolButton* RibbonGroup::makeButton(QToolButton* button, int id, const QString& caption)
{
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kLargeImage, kLargeImage));
    bindButton(button, m_commands.action(id), caption);
    followCommand(m_commands.action(id));
    return button;
}

void RibbonGroup::addEntry(QWidget* widget, Kind kind)
{
    widget->setParent(m_panel);
    watchLook(widget);
    m_entries.append({widget, kind});
    m_widthsKnown = false;
    arrange(m_form == Form::Small ? Form::Small : Form::Large);
}

QToolButton* RibbonGroup::addButton(int id, const QString& caption)
{
    QToolButton* button = makeButton(new QToolButton(m_panel), id, caption);
    addEntry(button, Kind::Button);
    return button;
}

QToolButton* RibbonGroup::addSplitButton(int id, const QList<int>& dropDown)
{
    QList<QAction*> entries;
    for (const int item : dropDown)
        entries.append(m_commands.action(item));
    auto* button = new RibbonSplitButton(m_commands.action(id), entries, m_panel);
    makeButton(button, id, QString());
    connect(button->menu(), &QMenu::aboutToShow, &m_commands, &CommandRegistry::updateAll);
    addEntry(button, Kind::Button);
    return button;
}

QToolButton* RibbonGroup::addCheckBox(int id)
{
    auto* button = new QToolButton(m_panel);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(kSmallImage, kSmallImage));
    bindButton(button, m_commands.action(id), QString());
    followCommand(m_commands.action(id));
    addEntry(button, Kind::CheckBox);
    return button;
}

QToolButton* RibbonGroup::addMenuButton(const QString& caption, QMenu* menu)
{
    auto* button = new QToolButton(m_panel);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setText(caption);
    button->setIcon(MenuImage());
    button->setProperty(kMenuImageProperty, true);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    connect(menu, &QMenu::aboutToShow, &m_commands, &CommandRegistry::updateAll,
            Qt::UniqueConnection);
    addEntry(button, Kind::Button);
    return button;
}

void RibbonGroup::addWidget(QWidget* widget)
{
    // A control of a command (a gallery, a combo) shows its command's image
    // when the group is collapsed.
    if (const int id = widget->property(kCommandProperty).toInt(); id && m_commands.contains(id))
        followCommand(m_commands.action(id));
    addEntry(widget, Kind::Widget);
}

void RibbonGroup::arrange(Form form)
{
    const bool small = form == Form::Small;
    // Nested layouts go with the old one; the widgets stay on the panel.
    delete m_panel->layout();
    auto* row = new QHBoxLayout(m_panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Buttons and check boxes in a run stack in columns: check boxes always,
    // buttons in the small form.
    QVBoxLayout* column = nullptr;
    for (const Entry& entry : m_entries) {
        auto* button = qobject_cast<QToolButton*>(entry.widget);
        if (entry.kind == Kind::Button && button) {
            button->setToolButtonStyle(small ? Qt::ToolButtonTextBesideIcon
                                             : Qt::ToolButtonTextUnderIcon);
            const int image = small ? kSmallImage : kLargeImage;
            button->setIconSize(QSize(image, image));
        }
        const bool stacked = entry.kind == Kind::CheckBox || (small && entry.kind == Kind::Button);
        if (!stacked) {
            column = nullptr;
            row->addWidget(entry.widget);
            continue;
        }
        if (!column || column->count() >= kRowsPerColumn) {
            column = new QVBoxLayout;
            column->setSpacing(0);
            column->setAlignment(Qt::AlignTop);
            row->addLayout(column);
        }
        column->addWidget(entry.widget, 0, Qt::AlignLeft);
    }
    row->addStretch(1);
    // The group's layout keeps the panel's last size hint until told: a
    // width measured now would be that of the form before.
    m_panel->updateGeometry();
}

void RibbonGroup::setForm(Form form)
{
    if (form == m_form)
        return;
    m_form = form;
    const bool collapsed = form == Form::Collapsed;
    arrange(collapsed ? Form::Large : form);
    if (m_popup && m_popup->isVisible())
        m_popup->hide(); // gives the panel back
    if (m_panel->parentWidget() == this)
        m_panel->setVisible(!collapsed);
    if (collapsed)
        m_collapsed->setIcon(firstImage());
    m_collapsed->setVisible(collapsed);
    m_label->setVisible(!collapsed);
    updateGeometry();
}

int RibbonGroup::widthIn(Form form)
{
    // Widths measured before the look is applied would be those of another
    // look.
    ensurePolished();
    if (!m_widthsKnown) {
        measureWidths();
        m_widthsKnown = true;
    }
    return m_widths[size_t(form)];
}

void RibbonGroup::measureWidths()
{
    // From the parts' own sizes, the group left as it is shown: showing
    // each form in turn would close the drop-down of a collapsed group,
    // and the panel in the drop-down is no part of the group's layout.
    const auto wants = [](const QWidget* part) {
        return part->sizeHint().expandedTo(part->minimumSizeHint()).width();
    };
    const QMargins margins = layout()->contentsMargins();
    const int sides = margins.left() + margins.right();
    for (const Form each : {Form::Large, Form::Small}) {
        arrange(each);
        m_widths[size_t(each)] = sides + std::max(wants(m_panel), wants(m_label));
    }
    arrange(m_form == Form::Small ? Form::Small : Form::Large);
    m_widths[size_t(Form::Collapsed)] = sides + wants(m_collapsed);
}

void RibbonGroup::followCommand(QAction* action)
{
    const auto sizeKey = [action] {
        return action->text() + (action->icon().isNull() ? QLatin1Char('-') : QLatin1Char('+'));
    };
    connect(action, &QAction::changed, this, [this, sizeKey, key = sizeKey()]() mutable {
        // A caption, or an image where there was none, changes the widths;
        // the enabled and checked states that change all the time do not.
        if (const QString now = sizeKey(); now != key) {
            key = now;
            forgetWidths();
        }
        // A new colour scheme draws every command's image again; the
        // collapsed form shows the first of them, and so the new one.
        if (m_form == Form::Collapsed)
            m_collapsed->setIcon(firstImage());
    });
}

void RibbonGroup::forgetWidths()
{
    m_widthsKnown = false;
    updateGeometry(); // the page fits its groups again
}

QIcon RibbonGroup::firstImage() const
{
    // Images come with the commands, which may get them after the group.
    for (const Entry& entry : m_entries) {
        if (const auto* button = qobject_cast<const QToolButton*>(entry.widget);
            button && !button->icon().isNull())
            return button->icon();
        if (const int id = entry.widget->property(kCommandProperty).toInt();
            id && m_commands.contains(id) && !m_commands.action(id)->icon().isNull())
            return m_commands.action(id)->icon();
    }
    return {};
}

void RibbonGroup::showPopup()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("groupPopup"));
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto* box = new QVBoxLayout(m_popup);
        box->setContentsMargins(4, 4, 4, 4);
        m_popup->installEventFilter(this);
    }
    m_popup->layout()->addWidget(m_panel);
    m_panel->show();
    closePopupOnUse();
    m_popup->adjustSize();
    // Below the button, and on the screen however far right the group is.
    QPoint at = m_collapsed->mapToGlobal(QPoint(0, m_collapsed->height()));
    if (const QScreen* screen = m_collapsed->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
}

void RibbonGroup::closePopupOnUse()
{
    // A command run from the drop-down closes it, as a menu would.
    for (QAbstractButton* button : m_panel->findChildren<QAbstractButton*>()) {
        connect(button, &QAbstractButton::clicked, m_popup, &QWidget::hide, Qt::UniqueConnection);
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->menu())
            connect(tool->menu(), &QMenu::triggered, m_popup, &QWidget::hide, Qt::UniqueConnection);
    }
    for (QComboBox* combo : m_panel->findChildren<QComboBox*>())
        connect(combo, &QComboBox::activated, m_popup, &QWidget::hide, Qt::UniqueConnection);
}

void RibbonGroup::showMenuImage(QToolButton* button)
{
    button->setIcon(MenuImage());
    if (m_form == Form::Collapsed)
        m_collapsed->setIcon(firstImage());
}

void RibbonGroup::returnPanel()
{
    if (m_panel->parentWidget() == this)
        return;
    m_panel->setParent(this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_panel, 1);
    m_panel->setVisible(m_form != Form::Collapsed);
}

void RibbonGroup::watchLook(QWidget* control)
{
    control->installEventFilter(this);
    for (QWidget* part : control->findChildren<QWidget*>())
        part->installEventFilter(this);
}

bool RibbonGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::Hide)
        returnPanel();
    // The image of a menu button is no command's: it takes the colours of a
    // new scheme here.
    else if (event->type() == QEvent::PaletteChange &&
             watched->property(kMenuImageProperty).toBool())
        showMenuImage(static_cast<QToolButton*>(watched));
    // A new look may restyle the controls without restyling the group.
    else if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        forgetWidths();
    return QWidget::eventFilter(watched, event);
}

bool RibbonGroup::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        forgetWidths();
    return QWidget::event(event);
}

void RibbonGroup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetWidths();
    QWidget::changeEvent(event);
}

// RibbonBar.

RibbonBar::RibbonBar(CommandRegistry& commands, QWidget* parent)
    : QWidget(parent), m_commands(commands), m_quickRow(new QHBoxLayout),
      m_systemButton(new QToolButton(this)), m_tabRowButtons(new QHBoxLayout),
      m_tabs(new QTabWidget(this)), m_quickMenuButton(new QToolButton(this)), m_retirer(commands)
{
    setObjectName(QStringLiteral("RibbonBar"));
    // The whole width of the window: the groups take larger forms as it grows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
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

QList<RibbonGroup*> RibbonBar::groups(int tab) const
{
    const auto* scroller = qobject_cast<QScrollArea*>(m_tabs->widget(tab));
    if (!scroller || !scroller->widget())
        return {};
    return scroller->widget()->findChildren<RibbonGroup*>(QString(), Qt::FindDirectChildrenOnly);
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
    for (RibbonGroup* group : findChildren<RibbonGroup*>())
        group->forgetWidths();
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
    for (QToolButton* button : std::as_const(m_quickButtons)) {
        m_quickRow->removeWidget(button);
        m_retirer.retire(button);
    }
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
