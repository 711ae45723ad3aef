#pragma once

#include <benchmark/benchmark.h>

class CDomainManagerData;
class QString;

/// The timed walks over a whole domain table that several benchmarks run at
/// their own sizes.

/// Sorts the shown rows by `column`, each pass the other way round.
void timeViewSort(benchmark::State& state, CDomainManagerData& table, const QString& column);
/// Shows every row, then applies `filter`.
void timeFilter(benchmark::State& state, CDomainManagerData& table, const QString& filter);
/// Asks the lookup due test of every domain, reading the clock once a pass.
void timeDueTestEveryRow(benchmark::State& state, CDomainManagerData& table);
