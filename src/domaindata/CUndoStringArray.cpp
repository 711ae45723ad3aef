/*
 * Steps a string list back through its own snapshots; undone states are dropped.
 */
#include "domaindata/CUndoStringArray.h"

bool CUndoStringArray::PushUndo()
{
    // Copies only the QStringList part, not the history.
    m_snapshots.push_front(*this);
    while (m_snapshots.size() > static_cast<size_t>(kUndoDepth))
        m_snapshots.pop_back();
    return true;
}

bool CUndoStringArray::Undo()
{
    if (m_snapshots.size() < 2)
        return false;
    m_snapshots.pop_front();
    QStringList::operator=(m_snapshots.front());
    return true;
}
