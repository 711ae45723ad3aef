#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QAction;

/// One action per command id. A command runs its handler; its update
/// handler sets the action's enabled and checked state and runs when a menu
/// opens and once the event loop gets there after a command or a change
/// the owner reports (requestUpdate). Posted commands run later, in the
/// order they were posted.
///
/// A first target (the active view) may stand before the handlers: a
/// command it knows runs there and takes its enabled state from it, as a
/// command chosen in the view's own context menu does; every other command
/// goes on to the registry's handlers.
class CommandRegistry final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommandRegistry)

public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(QAction&)>;
    /// The commands of the active view: `state` is empty for a command the
    /// view does not know, else whether it is enabled; `run` runs a known
    /// command and tells whether it took it.
    struct Target
    {
        std::function<std::optional<bool>(int)> state;
        std::function<bool(int)> run;
    };

    explicit CommandRegistry(QObject* parent = nullptr);
    ~CommandRegistry() override;

    /// The action of the id, made on first use with the given text.
    QAction* action(int id, const QString& text = QString());
    bool contains(int id) const { return m_actions.contains(id); }
    /// Every action, in no particular order.
    QList<QAction*> actions() const { return m_actions.values(); }
    void setHandler(int id, Handler handler);
    /// True when triggering the command runs something: a handler of its
    /// own or the first target.
    bool hasHandler(int id) const;
    void setUpdateHandler(int id, UpdateHandler handler);
    /// Puts the target before the handlers (an empty target removes it).
    void setFirstTarget(Target target) { m_target = std::move(target); }
    /// Runs the command now, in the first target when it knows the command;
    /// false when nothing runs it.
    bool execute(int id);
    /// Runs the command once the event loop gets to it, after every command
    /// posted before it.
    void post(int id);
    /// Runs every update handler.
    void updateAll();
    /// Runs every update handler once the event loop gets there; any number
    /// of requests before then make one pass.
    void requestUpdate();
    /// True while a command chosen on a control (its action triggered) runs.
    /// A command may open a dialog whose own event loop outlives the
    /// control's click.
    bool runsChosenCommand() const { return m_running > 0; }

Q_SIGNALS:
    /// The outermost command chosen on a control has returned.
    void chosenCommandsEnded();

private:
    std::optional<bool> targetState(int id) const;
    /// Runs a command chosen on a control and then, when it was the
    /// outermost, the tasks waiting for the commands to end.
    void runChosen(int id);

    QHash<int, QAction*> m_actions;
    QHash<int, Handler> m_handlers;
    QHash<int, UpdateHandler> m_updates;
    Target m_target;
    bool m_updatePending = false;
    int m_running = 0;
};
