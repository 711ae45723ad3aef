/*
 * Holds timed loops that keep preparation outside the measurement where it would distort the
 * result. The table belongs to the caller and keeps the filter and sort order the last pass left.
 */
#include "support/TableWalks.h"

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

#include <QStringList>

void timeViewSort(benchmark::State& state, CDomainManagerData& table, const QString& column)
{
    // All rows are shown first, so the sort covers the whole table whatever filter was set before.
    table.SetFilter(QStringLiteral("all domains"));
    state.SetLabel(column.toStdString());
    bool flag = false;
    for (auto _ : state) {
        table.Sort(column, flag);
        flag = !flag;
    }
}

void timeFilter(benchmark::State& state, CDomainManagerData& table, const QString& filter)
{
    state.SetLabel(filter.toStdString());
    for (auto _ : state) {
        // Going back to every row is part of the timed pass, so the figure covers two filter
        // changes.
        table.SetFilter(QStringLiteral("all domains"));
        benchmark::DoNotOptimize(table.SetFilter(filter));
    }
    state.counters["shown"] = static_cast<double>(table.viewSids().size());
}

void timeDueTestEveryRow(benchmark::State& state, CDomainManagerData& table)
{
    // Names are collected before timing, so a pass pays for finding each domain and testing it,
    // not for reading the names.
    QStringList names;
    for (int row = 0; row < table.GetRowCount(); ++row)
        names << table.GetString(row, DomainTableColumns::Domain);
    // The name index is made once for a table and kept across passes; made
    // inside the first timed pass it would be most of a single-pass run.
    if (!names.isEmpty())
        table.FindDomainRow(names.front());
    for (auto _ : state) {
        const OleDateTime now = UiServices::clock().now();
        int due = 0;
        for (const QString& name : names)
            due += table.IsLookupDue(name, DomainTableColumns::Lookedup, 1440, now,
                                     LookupDueTest::FailedLookup::RetryAfterDelay);
        benchmark::DoNotOptimize(due);
    }
}
