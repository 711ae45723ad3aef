/*
 * Shows the frame's lookup queue without a copy of its own: each call asks for the queue anew, and
 * a missing queue counts as empty.
 */
#include "views/panes/CLookupQueueList.h"

#include "lookup/LookupQueue.h"

CLookupQueueList::CLookupQueueList(std::function<const LookupQueue*()> queue, QWidget* parent)
    : PaneList(kControlId, QStringLiteral("Queue"), parent), m_queue(std::move(queue))
{
}

void CLookupQueueList::UpdateItemCount()
{
    const LookupQueue* queue = m_queue();
    SetItemCount(queue ? queue->count() : 0);
}

QString CLookupQueueList::rowText(int row)
{
    const LookupQueue* queue = m_queue();
    if (!queue || row < 0 || row >= queue->count())
        return QString();
    // The dormant home-page check is stored under its old kind word.
    QString text = queue->textAt(row);
    // The word is replaced in a local string; the queue keeps its entry.
    text.replace(QStringLiteral("KVSA_NOHCW"), QStringLiteral("http"));
    return text;
}
