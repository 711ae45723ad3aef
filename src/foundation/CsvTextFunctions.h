#pragma once

#include <QString>
#include <QStringList>

// Small text functions shared by the CSV readers and writers and by code
// that builds lists of words.

/// Splits one line at `separator` into `fields` (emptied first) and returns
/// their number; an empty line gives none. A separator ends a field only
/// when an even number of quotes was seen since the start of the line. A
/// field that starts and ends with the quote loses both, a doubled double
/// quote becomes one, and a separator at the very end starts no empty field.
int SplitQuotedLine(QStringList& fields, const QString& line, QChar separator, QChar quote);
/// Encloses a field in double quotes (inner ones doubled) when it is empty
/// or holds a CR, LF, comma or double quote; true when it did.
bool QuoteCsvField(QString& field);
/// Appends every item followed by the separator (also after the last one)
/// to `out`, which is not emptied; the length of `out`.
qsizetype JoinStrings(const QString& separator, const QStringList& items, QString& out);
/// Upper-cases the first character and each one after a blank, lower-cases
/// all others.
void TitleCase(QString& text);
