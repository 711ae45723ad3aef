/*
 * Makes domain names from a seeded generator and turns a list of names into a table that looks
 * used. The table is filled inside one batch: each name is added, then its dates, status, address
 * and categories are set on the row just added. The choices come from a fixed seed, but the dates
 * are offsets from the current clock, so they move with the day of the run.
 */
#include "support/FilledDomainTable.h"

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

#include <random>

namespace Col = DomainTableColumns;

namespace {

const char* const kWords[] = {"shop",   "web",  "green", "cloud", "alpha", "net",
                              "market", "data", "blue",  "smart", "home",  "tech"};
const char* const kTlds[] = {"com", "net", "org", "de", "io", "co.uk", "info", "shop"};

} // namespace

// The counter in each name keeps names different even when words and TLD repeat; index 17 may give
// "greenshop-17.co.uk". The same count and seed give the same list.
QStringList domainNames(int count, unsigned seed)
{
    std::mt19937 random(seed);
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        names << QStringLiteral("%1%2-%3.%4")
                     .arg(QLatin1String(kWords[random() % std::size(kWords)]))
                     .arg(QLatin1String(kWords[random() % std::size(kWords)]))
                     .arg(i)
                     .arg(QLatin1String(kTlds[random() % std::size(kTlds)]));
    }
    return names;
}

std::unique_ptr<CDomainManagerData> filledTable(const QStringList& names)
{
    auto t = std::make_unique<CDomainManagerData>();
    t->categories() = CDomainManagerData::DefaultCategories();
    std::mt19937 random(5);
    const OleDateTime now = UiServices::clock().now();
    t->AddDomainBatched(CDomainManagerData::BeginBatch, QString(), QString());
    for (const QString& name : names) {
        t->AddDomainBatched(CDomainManagerData::AddOne, name, QString());
        // The new row is taken to be the last one, so each name in the list must add a row of its
        // own.
        const int row = t->GetRowCount() - 1;
        // Offsets run from -100 to 699 days, so about one expiry in eight lies in the past. The
        // cast comes before the subtraction because the generator's result is unsigned and would
        // wrap below zero.
        t->SetDate(row, Col::RegistryExpiry, now.addDays(static_cast<int>(random() % 800) - 100));
        t->SetDate(row, Col::RegistrarExpiry, now.addDays(static_cast<int>(random() % 800) - 100));
        t->SetDate(row, Col::CreatedOn, now.addDays(-static_cast<int>(random() % 4000)));
        // About one row in ten keeps no lookup date, like a domain not looked up yet.
        if (random() % 10 != 0)
            t->SetDate(row, Col::Lookedup, now.addMinutes(-static_cast<int>(random() % 400000)));
        t->SetString(row, Col::Status, QStringLiteral("clientTransferProhibited"));
        t->SetString(row, Col::Ip,
                     random() % 3 ? QStringLiteral("192.0.2.1") : QStringLiteral("-"));
        if (random() % 4 == 0)
            t->SetByte(row, QStringLiteral("[Parked Domains]"), 1);
        if (random() % 7 == 0)
            t->SetByte(row, QStringLiteral("[Business Domains]"), 1);
    }
    t->AddDomainBatched(CDomainManagerData::EndBatch, QString(), QString());
    return t;
}
