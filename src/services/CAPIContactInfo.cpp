/*
 * Keeps the replies in a vector searched from the front, so the earliest entry for an id wins.
 */
#include "services/CAPIContactInfo.h"

const QString* ApiContactCache::find(const QString& contactId) const
{
    // The pointer refers into m_entries, so a later add may leave it dangling.
    for (const CAPIContactInfo& entry : m_entries)
        if (entry.contactId.compare(contactId, Qt::CaseInsensitive) == 0)
            return &entry.reply;
    return nullptr;
}

void ApiContactCache::add(const QString& contactId, const QString& reply)
{
    m_entries.push_back({contactId, reply});
}
