#pragma once

#include <QStringList>

#include <memory>

class CDomainManagerData;

/// `count` different names of words, a number and one of eight TLDs, drawn
/// from `seed`.
QStringList domainNames(int count, unsigned seed);

/// A table of the names with dates, status, address and two categories, as
/// lookups leave it.
std::unique_ptr<CDomainManagerData> filledTable(const QStringList& names);
