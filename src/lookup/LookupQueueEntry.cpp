/*
 * Joins a lookup request into one text and tells, letter case aside, whether two requests have the
 * same text.
 */
#include "lookup/LookupQueueEntry.h"

namespace {

const QString kSeparator = QStringLiteral("::");

} // namespace

QString LookupQueueEntry::text() const
{
    return kind + kSeparator + middle + kSeparator + parameter;
}

bool LookupQueueEntry::sameRequest(const LookupQueueEntry& other) const
{
    // Equal lengths put both separators at the same positions, so comparing the parts gives the
    // joined texts' answer.
    if (kind.size() == other.kind.size() && middle.size() == other.middle.size())
        return kind.compare(other.kind, Qt::CaseInsensitive) == 0 &&
               middle.compare(other.middle, Qt::CaseInsensitive) == 0 &&
               parameter.compare(other.parameter, Qt::CaseInsensitive) == 0;
    // The parts split differently; the joined texts may still agree.
    return text().compare(other.text(), Qt::CaseInsensitive) == 0;
}
