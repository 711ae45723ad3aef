/*
 * Fills a project document through its own AddDomain, then writes the list columns straight into
 * its table. Values are computed from the row number, without a random generator, so each run
 * shows the same list.
 */
#include "support/ListProjectFixture.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/OleVariant.h"

namespace Col = DomainTableColumns;

std::unique_ptr<CKestravaDoc> makeListProject(int domains)
{
    auto d = std::make_unique<CKestravaDoc>();
    d->OnNewDocument();
    fillListProject(*d, domains);
    return d;
}

void fillListProject(CKestravaDoc& doc, int domains)
{
    // The calls with an empty name and a last argument of 1 and 2 enclose the additions, which
    // pass 0; keep that order.
    doc.AddDomain(QString(), 0, QString(), 1);
    for (int i = 0; i < domains; ++i)
        doc.AddDomain(QStringLiteral("%1name%2.%3")
                          .arg(QChar(u'a' + i % 26))
                          .arg(i)
                          .arg(i % 3 == 0 ? QStringLiteral("com") : QStringLiteral("net")),
                      0, QString(), 0);
    doc.AddDomain(QString(), 0, QString(), 2);
    CDomainManagerData& table = doc.domainData();
    // This covers the whole table, so rows the project already had get these values too.
    for (int row = 0; row < table.GetRowCount(); ++row) {
        // 37 and 900 share no factor, so 900 consecutive rows get 900 different dates, out of row
        // order: row 24 is 888 days on, row 25 only 25.
        table.SetValue(row, Col::RegistryExpiry,
                       OleVariant::fromDate(OleDateTime(2026, 1, 1).addDays((row * 37) % 900)));
        table.SetValue(row, Col::Lookedup,
                       OleVariant::fromDate(OleDateTime(2025, 6, 1).addDays(row % 400)));
        table.SetValue(row, Col::Registrar,
                       OleVariant::fromString(QStringLiteral("Registrar %1").arg(row % 50)));
        table.SetValue(row, Col::Status, OleVariant::fromString(QStringLiteral("ok")));
    }
}
