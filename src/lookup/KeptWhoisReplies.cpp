/*
 * Keeps parsed replies in one list ordered by last use, with an index per kind whose values are
 * iterators into that list. The list, the index and the byte total describe the same entries, so
 * each change has to touch all of them together. Sizes are estimates from text capacities, and the
 * cost stored in an entry is what gets subtracted when it leaves. A caller that alters a reply got
 * from find must call recount, or the total no longer matches the texts.
 */
#include "lookup/KeptWhoisReplies.h"

#include <QStringList>

namespace {

// What the allocator adds to every block it hands out, and the header of a
// text's block, roughly: the figures only need to be of the right size.
constexpr qsizetype kBlockOverhead = 16;
constexpr qsizetype kTextHeader = 16;

// Counts capacity rather than length, since spare room is held in memory too. A capacity of 100
// gives 16 + 16 + 100 * 2 = 232 bytes.
qsizetype textBytes(const QString& text)
{
    // A literal or an empty text has no block of its own.
    const qsizetype capacity = text.capacity();
    return capacity > 0 ? kBlockOverhead + kTextHeader + capacity * qsizetype(sizeof(QChar)) : 0;
}

// The array holds only the QString objects; their characters lie in blocks of their own and are
// added text by text.
qsizetype listBytes(const QStringList& list)
{
    qsizetype bytes = list.capacity() > 0 ? kBlockOverhead + kTextHeader +
                                                list.capacity() * qsizetype(sizeof(QString))
                                          : 0;
    for (const QString& text : list)
        bytes += textBytes(text);
    return bytes;
}

qsizetype valuesBytes(const WhoisChangeValues& v)
{
    qsizetype bytes = 0;
    for (const QString* text :
         {&v.registrar, &v.status, &v.owner, &v.adminEmail, &v.registrantEmail, &v.nameServers})
        bytes += textBytes(*text);
    return bytes;
}

qsizetype rowBytes(const WhoisRowValues& v)
{
    qsizetype bytes = v.availability ? textBytes(*v.availability) : 0;
    for (const QString* text :
         {&v.registrar, &v.status, &v.owner, &v.organization, &v.country, &v.adminEmail,
          &v.techEmail, &v.billingEmail, &v.registrantEmail, &v.id, &v.adminPhone, &v.address})
        bytes += textBytes(*text);
    return bytes + listBytes(v.nameServers);
}

} // namespace

KeptWhoisReplies::KeptWhoisReplies(qsizetype budgetBytes) : m_budget(budgetBytes) {}

qsizetype KeptWhoisReplies::bytesOf(const QString& domain, const Reply& reply)
{
    // The list's node with its entry, and the index's slot with its key.
    constexpr qsizetype kEntry =
        kBlockOverhead + 2 * qsizetype(sizeof(void*)) + qsizetype(sizeof(Entry));
    // The index stores a list iterator per domain, which stays valid while other entries are
    // added, moved or erased.
    constexpr qsizetype kSlot = qsizetype(sizeof(QString) + sizeof(Order::iterator)) + 8;
    // The domain stands in the entry and as the key of its slot.
    qsizetype bytes = kEntry + kSlot + 2 * textBytes(domain);
    bytes += textBytes(reply.raw) + textBytes(reply.server) + textBytes(reply.text);
    bytes += valuesBytes(reply.values) + rowBytes(reply.row);
    if (reply.rawValues)
        bytes += valuesBytes(*reply.rawValues);
    return bytes;
}

KeptWhoisReplies::Reply* KeptWhoisReplies::find(size_t kind, const QString& domain)
{
    // Moving the node by splice invalidates no iterator, so the index needs no update.
    const auto found = m_index[kind].constFind(domain);
    if (found == m_index[kind].constEnd())
        return nullptr;
    const Order::iterator entry = *found;
    m_order.splice(m_order.begin(), m_order, entry);
    return &entry->reply;
}

std::optional<KeptWhoisReplies::Reply> KeptWhoisReplies::take(size_t kind, const QString& domain)
{
    const auto found = m_index[kind].find(domain);
    if (found == m_index[kind].end())
        return std::nullopt;
    const Order::iterator entry = *found;
    // The list iterator was copied out first, because erasing the slot ends the life of found.
    // Moving the reply out leaves the entry's byte count readable for the subtraction.
    m_index[kind].erase(found);
    std::optional<Reply> reply(std::move(entry->reply));
    m_bytes -= entry->bytes;
    m_order.erase(entry);
    return reply;
}

void KeptWhoisReplies::keep(size_t kind, const QString& domain, Reply&& reply)
{
    // The older reply goes before the size test, so an oversized new one leaves the domain with
    // none rather than with an outdated one.
    const auto old = m_index[kind].find(domain);
    if (old != m_index[kind].end())
        drop(*old);
    const qsizetype bytes = bytesOf(domain, reply);
    // One reply over the whole budget would only push every other out.
    if (bytes > m_budget)
        return;
    m_order.push_front(Entry{domain, kind, bytes, std::move(reply)});
    m_bytes += bytes;
    m_index[kind].insert(domain, m_order.begin());
    dropOldestOverBudget();
}

void KeptWhoisReplies::recount(size_t kind, const QString& domain)
{
    const auto found = m_index[kind].constFind(domain);
    if (found == m_index[kind].constEnd())
        return;
    Entry& entry = **found;
    const qsizetype bytes = bytesOf(domain, entry.reply);
    // Only the difference is booked: an entry growing from 1000 to 1400 bytes adds 400. Its place
    // in the order stays.
    m_bytes += bytes - entry.bytes;
    entry.bytes = bytes;
    // An entry too big for the budget goes first; otherwise the loop below would throw out older
    // ones before reaching it.
    if (bytes > m_budget)
        drop(*found);
    dropOldestOverBudget();
}

bool KeptWhoisReplies::contains(size_t kind, const QString& domain) const
{
    return m_index[kind].contains(domain);
}

void KeptWhoisReplies::clear()
{
    m_order.clear();
    for (auto& index : m_index)
        index = {};
    m_bytes = 0;
}

void KeptWhoisReplies::dropOldestOverBudget()
{
    // With a budget of 100 and three entries of 40, the total of 120 costs the last one and stops
    // at 80.
    while (m_bytes > m_budget && !m_order.empty())
        drop(std::prev(m_order.end()));
}

void KeptWhoisReplies::drop(Order::iterator entry)
{
    // The erase comes last, as the lines before it still read the entry's domain, kind and bytes.
    m_index[entry->kind].remove(entry->domain);
    m_bytes -= entry->bytes;
    m_order.erase(entry);
}
