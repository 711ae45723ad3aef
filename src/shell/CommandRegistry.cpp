#include "shell/CommandRegistry.h"

#include <QAction>
#include <QMetaObject>

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

CommandRegistry::~CommandRegistry() = default;

QAction* CommandRegistry::action(int id, const QString& text)
{
    auto it = m_actions.find(id);
    if (it != m_actions.end()) {
        // A handler may be set before the menus give the command its caption.
        if ((*it)->text().isEmpty() && !text.isEmpty())
            (*it)->setText(text);
        return *it;
    }
    auto* a = new QAction(text, this);
    a->setProperty("commandId", id); // lets a control find its command again
    connect(a, &QAction::triggered, this, [this, id] { runChosen(id); });
    m_actions.insert(id, a);
    return a;
}

void CommandRegistry::setHandler(int id, Handler handler)
{
    action(id);
    m_handlers.insert(id, std::move(handler));
}

void CommandRegistry::setUpdateHandler(int id, UpdateHandler handler)
{
    action(id);
    m_updates.insert(id, std::move(handler));
}

std::optional<bool> CommandRegistry::targetState(int id) const
{
    return m_target.state ? m_target.state(id) : std::nullopt;
}

bool CommandRegistry::hasHandler(int id) const
{
    return m_handlers.contains(id) || (m_target.run && targetState(id).has_value());
}

bool CommandRegistry::execute(int id)
{
    if (m_target.run && targetState(id).has_value() && m_target.run(id)) {
        requestUpdate();
        return true;
    }
    const auto it = m_handlers.constFind(id);
    if (it == m_handlers.constEnd() || !*it)
        return false;
    const Handler handler = *it; // the handler may replace itself
    handler();
    requestUpdate();
    return true;
}

void CommandRegistry::runChosen(int id)
{
    ++m_running;
    execute(id);
    if (--m_running == 0)
        Q_EMIT chosenCommandsEnded();
}

void CommandRegistry::post(int id)
{
    // Queued calls to one receiver run in the order they were queued.
    QMetaObject::invokeMethod(
        this, [this, id] { execute(id); }, Qt::QueuedConnection);
}

void CommandRegistry::updateAll()
{
    m_updatePending = false;
    // A handler may make actions; the pass covers those that were there.
    const QList<int> ids = m_actions.keys();
    for (const int id : ids) {
        QAction* a = m_actions.value(id);
        // The target's state wins, as its command runs there.
        if (const std::optional<bool> state = targetState(id)) {
            a->setEnabled(*state);
            continue;
        }
        if (const auto update = m_updates.constFind(id); update != m_updates.constEnd() && *update)
            (*update)(*a);
    }
}

void CommandRegistry::requestUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(
        this, [this] { updateAll(); }, Qt::QueuedConnection);
}
