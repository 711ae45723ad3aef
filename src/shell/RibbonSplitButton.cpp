#include "shell/RibbonSplitButton.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

RibbonSplitButton::RibbonSplitButton(QAction* command, const QList<QAction*>& dropDown,
                                     QWidget* parent)
    : QToolButton(parent), m_command(command)
{
    auto* entries = new QMenu(this);
    setMenu(entries);
    setPopupMode(QToolButton::MenuButtonPopup);
    for (QAction* entry : dropDown) {
        entries->addAction(entry);
        connect(entry, &QAction::changed, this, &RibbonSplitButton::followCommands);
    }
    connect(command, &QAction::changed, this, &RibbonSplitButton::followCommands);
    followCommands();
}

RibbonSplitButton::~RibbonSplitButton() = default;

bool RibbonSplitButton::mainPartEnabled() const
{
    return m_command->isEnabled();
}

void RibbonSplitButton::followCommands()
{
    const QList<QAction*> entries = menu()->actions();
    const bool anyEntry = std::any_of(entries.begin(), entries.end(),
                                      [](const QAction* a) { return a->isEnabled(); });
    setEnabled(mainPartEnabled() || anyEntry);
    update(); // the main part's look may change with the button still enabled
}

bool RibbonSplitButton::hitButton(const QPoint& pos) const
{
    // A press on the arrow opens the menu before this is asked; a press on
    // a main part whose command is disabled does nothing.
    return mainPartEnabled() && QToolButton::hitButton(pos);
}

void RibbonSplitButton::paintEvent(QPaintEvent* event)
{
    if (mainPartEnabled() || !isEnabled()) {
        QToolButton::paintEvent(event);
        return;
    }
    // The whole button drawn disabled, then its arrow part drawn again as
    // the enabled control it is.
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    QStyleOptionToolButton disabled = option;
    disabled.state &= ~QStyle::State_Enabled;
    disabled.palette.setCurrentColorGroup(QPalette::Disabled);
    painter.drawComplexControl(QStyle::CC_ToolButton, disabled);
    painter.setClipRect(
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this));
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
