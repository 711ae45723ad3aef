#pragma once

#include "lookup/LookupDocument.h"
#include "platform/OleDateTime.h"

#include <QString>

#include <vector>

/// What a lookup command works out once for its walk over many domains:
/// the lookup interval, the time the due tests compare with, when a domain
/// whose last whois lookup failed is due again, and the document's due
/// tests by column and interval.
class LookupWalk final
{
public:
    LookupWalk(int lookupIntervalMinutes, const OleDateTime& now,
               LookupDocument::FailedLookup failed);

    int lookupIntervalMinutes() const { return m_lookupInterval; }
    const OleDateTime& now() const { return m_now; }
    /// The document's due test of the domain against the column and interval.
    bool isDue(const LookupDocument& document, const QString& domain, const QString& dateColumn,
               int intervalMinutes);

private:
    struct Test
    {
        const LookupDocument* document;
        QString dateColumn;
        int intervalMinutes;
        LookupDocument::DueTest isDue;
    };

    int m_lookupInterval;
    OleDateTime m_now;
    LookupDocument::FailedLookup m_failed;
    /// A few: a walk tests at most whois and DNS columns, each at one or
    /// two intervals.
    std::vector<Test> m_tests;
};
