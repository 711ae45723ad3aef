#include "lookup/LookupQueue.h"

#include <algorithm>

bool LookupQueue::add(const LookupQueueEntry& entry, bool front)
{
    if (!m_keys.try_emplace(entry, 1).second)
        return false;
    if (front)
        m_entries.push_front(entry);
    else
        m_entries.push_back(entry);
    return true;
}

void LookupQueue::putBack(LookupQueueEntry entry)
{
    ++m_keys[entry];
    m_entries.push_back(std::move(entry));
}

std::optional<LookupQueueEntry> LookupQueue::takeHead()
{
    if (m_entries.empty())
        return std::nullopt;
    LookupQueueEntry head = std::move(m_entries.front());
    m_entries.pop_front();
    forget(head);
    return head;
}

int LookupQueue::removeKind(const QString& kind)
{
    if (isAll(kind)) {
        const int removed = count();
        clear();
        return removed;
    }
    const auto kept =
        std::stable_partition(m_entries.begin(), m_entries.end(),
                              [&kind](const LookupQueueEntry& e) { return !e.text().startsWith(kind); });
    const auto removed = static_cast<int>(m_entries.end() - kept);
    std::for_each(kept, m_entries.end(), [this](const LookupQueueEntry& e) { forget(e); });
    m_entries.erase(kept, m_entries.end());
    return removed;
}

bool LookupQueue::containsKind(const QString& kind) const
{
    if (m_entries.empty())
        return false;
    if (isAll(kind))
        return true;
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&kind](const LookupQueueEntry& e) { return e.text().startsWith(kind); });
}

void LookupQueue::clear()
{
    m_entries.clear();
    m_keys.clear();
}

QString LookupQueue::textAt(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    return at(index).text();
}

bool LookupQueue::isAll(const QString& kind)
{
    return kind.compare(QStringLiteral("all"), Qt::CaseInsensitive) == 0;
}

void LookupQueue::forget(const LookupQueueEntry& entry)
{
    const auto it = m_keys.find(entry);
    if (it == m_keys.end())
        return;
    if (--it->second <= 0)
        m_keys.erase(it);
}
