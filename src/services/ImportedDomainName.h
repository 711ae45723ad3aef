#pragma once

#include <QString>
#include <QStringList>

/// True when a name taken from a registrar's reply looks like a domain name
/// (at least two labels of letters, digits and inner hyphens, 63 characters
/// each at most, 253 in all), so nothing else is imported as one.
bool IsImportableDomainName(const QString& name);
/// Appends the names that look like domain names, in order; the number
/// appended.
int AppendImportableDomainNames(const QStringList& names, QStringList& list);
