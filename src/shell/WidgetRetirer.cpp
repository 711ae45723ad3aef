#include "shell/WidgetRetirer.h"

#include "shell/CommandRegistry.h"

#include <QWidget>

WidgetRetirer::WidgetRetirer(CommandRegistry& commands) : m_commands(commands)
{
    connect(&commands, &CommandRegistry::chosenCommandsEnded, this, &WidgetRetirer::deleteRetired);
}

// Widgets still waiting go with their parents.
WidgetRetirer::~WidgetRetirer() = default;

void WidgetRetirer::retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    m_retired.append(widget);
    if (!m_commands.runsChosenCommand())
        deleteRetired();
}

void WidgetRetirer::deleteRetired()
{
    // Posted from where the last command ended, the deletion comes after the
    // control's click has returned to the event loop.
    for (const QPointer<QWidget>& widget : std::as_const(m_retired))
        if (widget)
            widget->deleteLater();
    m_retired.clear();
}
