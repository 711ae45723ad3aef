#include "lookup/LookupQueue.h"

#include <algorithm>

bool LookupQueue::add(const LookupQueueEntry& entry, bool front)
{
    QString key = entry.key();
    if (m_keys.contains(key))
        return false;
    m_keys.insert(key, 1);
    if (front)
        m_entries.push_front(Item{entry, std::move(key)});
    else
        m_entries.push_back(Item{entry, std::move(key)});
    return true;
}

void LookupQueue::putBack(LookupQueueEntry entry)
{
    QString key = entry.key();
    ++m_keys[key];
    m_entries.push_back(Item{std::move(entry), std::move(key)});
}

std::optional<LookupQueueEntry> LookupQueue::takeHead()
{
    if (m_entries.empty())
        return std::nullopt;
    Item head = std::move(m_entries.front());
    m_entries.pop_front();
    forget(head.key);
    return std::move(head.entry);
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
                              [&kind](const Item& i) { return !i.entry.text().startsWith(kind); });
    const auto removed = static_cast<int>(m_entries.end() - kept);
    std::for_each(kept, m_entries.end(), [this](const Item& i) { forget(i.key); });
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
                       [&kind](const Item& i) { return i.entry.text().startsWith(kind); });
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

void LookupQueue::forget(const QString& key)
{
    const auto it = m_keys.find(key);
    if (it == m_keys.end())
        return;
    if (--it.value() <= 0)
        m_keys.erase(it);
}
