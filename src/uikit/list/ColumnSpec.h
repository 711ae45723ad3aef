#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// A column spec is one text that lists a list's columns in display order:
// items separated by carriage return, line feed, tab, ";" or ",", each item a
// caption optionally followed by ":w", a width in pixels and "f" (frozen).
// Specs written by the program use "," and carry no trailing separator.

/// One column of a spec.
struct ColumnItem
{
    QString caption;
    int width = 100;
    bool frozen = false;

    friend bool operator==(const ColumnItem&, const ColumnItem&) = default;
};

/// Width given to an item that names none.
inline constexpr int kDefaultColumnWidth = 100;
/// Width that lets the list choose the column's width itself.
inline constexpr int kListChosenColumnWidth = -1;

/// Reads a signed decimal number the way the C runtime's atoi does: leading
/// white space and one sign are accepted, reading stops at the first other
/// character, no digits give 0. Values beyond 32 bits saturate.
int ReadLeadingInt(QStringView text);

/// The items of a spec; runs of separators and separators at either end give
/// no empty item.
QStringList SplitColumnSpec(const QString& spec);

/// One item as the lists read it: the caption is the text before the first
/// ":w" (untrimmed); the width part runs to the first "f", which freezes the
/// column. Without ":w" the whole item is the caption and the width is 100.
ColumnItem ParseColumnSpecItem(const QString& item);

QList<ColumnItem> ParseColumnSpec(const QString& spec);

/// Writes columns back as a spec: captions in order, ":w<width>" (and "f"
/// when frozen) when widths are asked for, joined by "," without a trailing
/// one. A hidden column is written with ":w0".
QString FormatColumnSpec(const QList<ColumnItem>& columns, bool withWidths);

/// Rewrites a spec to its captions alone ("#:w70f,Domain:w250" -> "#,Domain").
void StripColumnWidths(QString& spec);

/// The item reader of the column set-up dialog: the caption is the text
/// before the first ":"; a width after "w" outside 0..16000 becomes 50 (0
/// stays: the column is hidden); an item without ":" or without "w" has the
/// width 0.
ColumnItem ParseColumnItem(const QString& item);
