#include "lookup/LookupQueueEntry.h"

QString LookupQueueEntry::text() const
{
    const QString separator = QStringLiteral("::");
    return kind + separator + middle + separator + parameter;
}

QString LookupQueueEntry::key() const
{
    return text().toCaseFolded();
}
