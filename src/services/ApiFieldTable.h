#pragma once

#include <QList>
#include <QPair>
#include <QString>

/// Pairs of (printed key, label) that rename the keys of a registrar's
/// printed reply, applied in their order as plain text replacements.
using ApiFieldTable = QList<QPair<QString, QString>>;

/// The key part of a printed line: the text before its first ": ", or the
/// whole line when it has none.
QStringView PrintedKey(QStringView line);
/// Renames the key part of every printed line through the table; values and
/// lines without a key stay as they are, so a value that happens to hold a
/// key (a domain named "mydomain.com") is never changed.
QString RenamePrintedKeys(const QString& printed, const ApiFieldTable& table);
