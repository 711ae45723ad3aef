/*
 * Answers whether a domain is due for lookup, building the document's test once per document,
 * column and interval and reusing it for later domains.
 */
#include "lookup/LookupWalk.h"

LookupWalk::LookupWalk(int lookupIntervalMinutes, const OleDateTime& now,
                       LookupDocument::FailedLookup failed)
    : m_lookupInterval(lookupIntervalMinutes), m_now(now), m_failed(failed)
{
}

bool LookupWalk::isDue(const LookupDocument& document, const QString& domain,
                       const QString& dateColumn, int intervalMinutes)
{
    for (const Test& test : m_tests) {
        if (test.document == &document && test.intervalMinutes == intervalMinutes &&
            test.dateColumn == dateColumn)
            return test.isDue(domain);
    }
    // The time fixed at construction goes into each test, so a long walk measures its last domain
    // like its first.
    m_tests.push_back({&document, dateColumn, intervalMinutes,
                       document.dueTestAt(dateColumn, intervalMinutes, m_now, m_failed)});
    return m_tests.back().isDue(domain);
}
