#pragma once

// Helpers shared by the domain table tests.

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>

/// What every operation must leave behind: each row has a SID, the SIDs
/// ascend without repeats, the next SID lies above them all, and every SID
/// of the view names a row.
inline void expectInvariants(const CBINDomainManagerData& t)
{
    SCOPED_TRACE("domain table invariants");
    const int sid = t.FindHeading(DomainTableColumns::SID);
    qint64 last = std::numeric_limits<qint64>::min();
    for (int r = 0; r < t.GetRowCount(); ++r) {
        const OleVariant& v = t.GetValueAt(r, sid);
        ASSERT_EQ(v.vt(), VT_I4) << "row " << r;
        EXPECT_GT(v.intValue(), last) << "row " << r;
        last = v.intValue();
        EXPECT_LT(static_cast<quint32>(v.intValue()), t.nextSid());
    }
    for (quint32 s : t.viewSids())
        EXPECT_GE(t.FindRowBySid(s), 0) << "view SID " << s;
}

/// The "Domain" texts of the rows in row order.
inline QStringList domainsOf(const CBINDomainManagerData& t)
{
    QStringList names;
    for (int r = 0; r < t.GetRowCount(); ++r)
        names << t.GetString(r, DomainTableColumns::Domain);
    return names;
}

/// The "Domain" texts of the rows the view shows, in view order.
inline QStringList viewDomainsOf(const CBINDomainManagerData& t)
{
    QStringList names;
    for (quint32 sid : t.viewSids())
        names << t.GetString(t.FindRowBySid(sid), DomainTableColumns::Domain);
    return names;
}

/// A table holding the names, added as one batch.
template <typename Table> void addNames(Table& t, const QStringList& names)
{
    t.AddDomainBatched(CBINDomainManagerData::BeginBatch, QString(), QString());
    for (const QString& name : names)
        t.AddDomainBatched(CBINDomainManagerData::AddOne, name, QString());
    t.AddDomainBatched(CBINDomainManagerData::EndBatch, QString(), QString());
}
