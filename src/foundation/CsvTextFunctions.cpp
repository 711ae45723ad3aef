/*
 * Splits and builds CSV text and changes strings in place. Splitting finds field borders by quote
 * parity and leaves the unquoting of each piece to a helper.
 */
#include "foundation/CsvTextFunctions.h"

#include <algorithm>

namespace {

QString TakeField(const QString& line, qsizetype start, qsizetype end, bool startsWithQuote,
                  QChar quote)
{
    QString field = line.mid(start, end - start);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (startsWithQuote && field.size() >= 2 && field.back() == quote)
        field = field.mid(1, field.size() - 2);
    // Done after the outer quotes are gone: a field of just two quotes becomes empty, where the
    // other order would leave one quote.
    field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
}

} // namespace

int SplitQuotedLine(QStringList& fields, const QString& line, QChar separator, QChar quote)
{
    fields.clear();
    if (line.isEmpty())
        return 0;
    qsizetype quotes = 0; // counted over the whole line, not per field
    qsizetype start = 0;
    bool startsWithQuote = line.front() == quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (ch == quote)
            ++quotes;
        // In a,"b,c",d the second comma has seen one quote and is skipped; the third has seen two
        // and ends b,c.
        if (ch != separator || quotes % 2 != 0)
            continue;
        fields << TakeField(line, start, i, startsWithQuote, quote);
        start = i + 1;
        // Must precede the look at the next field's first character, which would lie past the end.
        if (start == line.size())
            return static_cast<int>(fields.size());
        startsWithQuote = line.at(start) == quote;
    }
    fields << TakeField(line, start, line.size(), startsWithQuote, quote);
    return static_cast<int>(fields.size());
}

bool QuoteCsvField(QString& field)
{
    static const QString kSpecial = QStringLiteral("\r\n,\"");
    const bool needsQuotes =
        field.isEmpty() ||
        std::any_of(field.cbegin(), field.cend(), [](QChar ch) { return kSpecial.contains(ch); });
    if (!needsQuotes)
        return false;
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    field = QLatin1Char('"') + field + QLatin1Char('"');
    return true;
}

qsizetype JoinStrings(const QString& separator, const QStringList& items, QString& out)
{
    for (const QString& item : items) {
        out += item;
        out += separator;
    }
    return out.size();
}

void TitleCase(QString& text)
{
    bool upper = true;
    for (QChar& ch : text) {
        ch = upper ? ch.toUpper() : ch.toLower();
        upper = ch == QLatin1Char(' ');
    }
}
