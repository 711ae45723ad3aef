/*
 * Turns column spec text into ColumnItem values and back. ParseColumnSpec splits the text into
 * items, cuts each at its width marker and reads the number through ReadLeadingInt;
 * FormatColumnSpec does the reverse. ParseColumnItem is a second, stricter reader with its own
 * default and range for widths, so the two can give different results for the same item. Nothing
 * here reports an error: malformed text still yields some caption and width.
 */
#include "uikit/list/ColumnSpec.h"

#include <limits>

namespace {

bool isSpecSeparator(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
           c == QLatin1Char(';') || c == QLatin1Char(',');
}

bool isCSpace(QChar c)
{
    return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r'));
}

void trimTrailingCommas(QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(','))
        --end;
    text.truncate(end);
}

// Reads the text after the width marker: up to the first "f", which freezes
// the column, as a number.
void readWidthPart(QStringView part, ColumnItem& column)
{
    // The "f" is cut off before the number is read: "250f" gives frozen and 250, and a lone "f"
    // gives frozen and width 0.
    const qsizetype f = part.indexOf(QLatin1Char('f'));
    if (f >= 0) {
        part = part.left(f);
        column.frozen = true;
    }
    column.width = ReadLeadingInt(part);
}

} // namespace

int ReadLeadingInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isCSpace(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    // One more than the largest int, so that -2147483648 can still be reached. Clamping after
    // every digit also keeps the 64-bit value from overflowing on a long run of digits.
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text.at(i).unicode() >= u'0' && text.at(i).unicode() <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return int(-value);
    return value >= limit ? std::numeric_limits<int>::max() : int(value);
}

QStringList SplitColumnSpec(const QString& spec)
{
    QStringList items;
    qsizetype start = -1;
    // Runs one step past the last character so that the end of the text closes the last item like
    // a separator; the size test comes first and keeps at() in range. A start of -1 means no item
    // is open, which is why "A,,B" gives just "A" and "B".
    for (qsizetype i = 0; i <= spec.size(); ++i) {
        const bool separator = i == spec.size() || isSpecSeparator(spec.at(i));
        if (!separator) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            items << spec.mid(start, i - start);
            start = -1;
        }
    }
    return items;
}

ColumnItem ParseColumnSpecItem(const QString& item)
{
    ColumnItem column;
    // "Domain:w250f" gives the caption "Domain", width 250 and frozen. A marker with no digits
    // after it gives 0, not the default of 100.
    const qsizetype marker = item.indexOf(QLatin1String(":w"));
    if (marker < 0) {
        column.caption = item;
        return column;
    }
    column.caption = item.left(marker);
    readWidthPart(QStringView(item).mid(marker + 2), column);
    return column;
}

QList<ColumnItem> ParseColumnSpec(const QString& spec)
{
    QList<ColumnItem> columns;
    const QStringList items = SplitColumnSpec(spec);
    columns.reserve(items.size());
    for (const QString& item : items)
        columns << ParseColumnSpecItem(item);
    return columns;
}

QString FormatColumnSpec(const QList<ColumnItem>& columns, bool withWidths)
{
    QString spec;
    for (const ColumnItem& column : columns) {
        spec += column.caption;
        // A hidden column keeps its width of 0, so it stays hidden when the
        // spec is applied again.
        if (withWidths && column.width >= 0) {
            // A negative width, such as the list-chosen -1, is left out along with its "f", so
            // such an item reads back as 100 wide and not frozen.
            spec += QStringLiteral(":w%1").arg(column.width);
            if (column.frozen)
                spec += QLatin1Char('f');
        }
        spec += QLatin1Char(',');
    }
    trimTrailingCommas(spec);
    return spec;
}

void StripColumnWidths(QString& spec)
{
    QStringList captions;
    const QStringList items = spec.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // Cuts at the first ":" of any kind, while ParseColumnSpecItem looks for ":w"; a caption
        // that itself holds a colon is shortened here.
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        captions << (colon < 0 ? item : item.left(colon));
    }
    spec = captions.join(QLatin1Char(','));
    trimTrailingCommas(spec);
}

ColumnItem ParseColumnItem(const QString& item)
{
    // Starts from width 0 rather than the struct's 100, because the early returns below hand this
    // value back for items that name no width.
    ColumnItem column{item, 0, false};
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return column;
    column.caption = item.left(colon);
    const QString rest = item.mid(colon + 1).trimmed();
    const qsizetype w = rest.indexOf(QLatin1Char('w'));
    if (w < 0)
        return column;
    readWidthPart(QStringView(rest).mid(w + 1), column);
    // 0 is a hidden column and stays hidden; other widths outside the range
    // a header can show become 50.
    if (column.width < 0 || column.width > 16000)
        column.width = 50;
    return column;
}
