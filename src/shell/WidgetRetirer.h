#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class CommandRegistry;
class QWidget;

/// Takes controls (or whole bars) that a rebuild replaced out of sight and
/// deletes them once no command chosen on a control runs any more: the
/// command that rebuilt them may have been chosen on one of them, whose
/// click is still under way.
class WidgetRetirer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WidgetRetirer)

public:
    explicit WidgetRetirer(CommandRegistry& commands);
    ~WidgetRetirer() override;

    /// Hides the widget now and deletes it once the event loop is back
    /// after the outermost running command.
    void retire(QWidget* widget);

private:
    void deleteRetired();

    CommandRegistry& m_commands;
    QList<QPointer<QWidget>> m_retired;
};
