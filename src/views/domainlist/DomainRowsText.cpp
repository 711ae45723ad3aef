/*
 * Pure text functions behind the list's row commands: they take cell texts, names and patterns and
 * return strings, a row number or a URL. For an XML export, records are made one at a time, joined
 * by the caller and then wrapped as a document. For a search, the pattern is parsed once and the
 * result is compared with one cell after another. Nothing is kept between calls.
 */
#include "views/domainlist/DomainRowsText.h"

#include "foundation/CsvTextFunctions.h"

namespace {

/// Characters XML 1.0 allows: tab, LF, CR, and the rest from the space on,
/// but not the two non-characters at the end of the basic plane. Surrogate
/// pairs are kept; a lone surrogate is not.
bool isXmlChar(QChar c)
{
    // A QChar is one UTF-16 unit, so both halves of a surrogate pair pass this test; the caller
    // has to sort out surrogates first.
    const char16_t u = c.unicode();
    if (u == u'\t' || u == u'\n' || u == u'\r')
        return true;
    return u >= 0x20 && u != 0xFFFE && u != 0xFFFF;
}

// "shop.example" gives "shop"; a text without a dot is its own first label.
QString firstLabel(const QString& text)
{
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? text : text.left(dot);
}

} // namespace

int BuildRowsText(QString& out, const QList<int>& columns, const std::vector<RowRange>& rows,
                  const QString& separator, const QString& linefeeds, const ListCellReader& cell,
                  const ListRowsProgress& progress)
{
    // The total is counted up front so that `progress` can be given a fixed end value from the
    // first row on.
    int total = 0;
    for (const RowRange& range : rows)
        total += range.last - range.first + 1;
    int done = 0;
    for (const RowRange& range : rows) {
        for (int row = range.first; row <= range.last; ++row) {
            for (qsizetype i = 0; i < columns.size(); ++i) {
                // A negative column skips the cell but not the separator below: columns 2, -1, 4
                // with a comma give "x,,y", which keeps later fields in their places.
                if (columns[i] >= 0) {
                    QString text = cell(row, columns[i]);
                    if (!linefeeds.isEmpty()) {
                        // The pair has to go first, so that a CR LF becomes one replacement;
                        // replacing LF first would leave a stray CR in front of it.
                        text.replace(QStringLiteral("\r\n"), linefeeds);
                        text.replace(u'\n', linefeeds);
                    }
                    // Quoting comes after the replacement, because the text put in for a line
                    // break may itself need quotes.
                    QuoteCsvField(text);
                    out += text;
                }
                if (i + 1 < columns.size())
                    out += separator;
            }
            out += QStringLiteral("\r\n");
            ++done;
            // Asked only after a whole row is written, so stopping leaves complete lines in `out`
            // and the returned count includes the row just added.
            if (progress && !progress(done, total))
                return done;
        }
    }
    return done;
}

QString EscapeXmlText(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&') {
            out += QStringLiteral("&amp;");
        } else if (c == u'<') {
            out += QStringLiteral("&lt;");
        } else if (c == u'>') {
            // A valid pair is copied as two units, and the extra step of `i` keeps its low half
            // from being seen again as a lone surrogate.
            out += QStringLiteral("&gt;");
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate() || !isXmlChar(c)) {
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

// `element` goes into the tags unescaped and so has to be a valid element name already. Empty text
// gives the two tags on one line; other text starts on its own line and is followed directly by
// the closing tag.
QString DomainXmlRecord(const QString& domain, const QString& element, const QString& text)
{
    QString out = QStringLiteral("<record>\n<domain>") + EscapeXmlText(domain) +
                  QStringLiteral("</domain>\n");
    const QString open = u'<' + element + u'>';
    const QString close = QStringLiteral("</") + element + QStringLiteral(">\n");
    if (text.isEmpty())
        out += open + close;
    else
        out += open + u'\n' + EscapeXmlText(text) + close;
    out += QStringLiteral("</record>\n\n");
    return out;
}

// The records are inserted as they are, since DomainXmlRecord has already escaped their contents;
// escaping here would destroy their tags.
QString DomainXmlDocument(const QString& records)
{
    return QStringLiteral("<?xml version=\"1.0\" ?>\n<domainset>\n\n") + records +
           QStringLiteral("\n</domainset>\n");
}

FindPattern ParseFindPattern(const QString& pattern)
{
    FindPattern found;
    found.needle = pattern;
    // A lone "*" or "#" would leave nothing to compare with, so it is searched for literally.
    if (pattern.size() < 2)
        return found;
    // The leading star is tested first, so "*shop*" means "ends with" and keeps its last star in
    // the needle.
    if (pattern.startsWith(u'*')) {
        found.mode = MatchMode::EndsWith;
        found.needle = pattern.mid(1);
    } else if (pattern.endsWith(u'*')) {
        found.mode = MatchMode::StartsWith;
        found.needle = pattern.chopped(1);
    } else if (pattern.startsWith(u'#')) {
        // "#<7" gives the operator "<" and the number 7, and "#5" keeps "=". When no digits
        // follow, as in "#<" or "#abc", the defaults set above stay and the whole pattern is
        // searched as text.
        QStringView rest = QStringView(pattern).mid(1);
        QChar op = u'=';
        if (rest.startsWith(u'<') || rest.startsWith(u'>')) {
            op = rest.front();
            rest = rest.mid(1);
        }
        if (!rest.isEmpty() && IsAllDigits(rest)) {
            bool ok = false;
            const int number = rest.toInt(&ok);
            // Digits too many for an int fail here, and the pattern stays a plain text search.
            if (ok) {
                found.mode = MatchMode::LengthCompare;
                found.op = op;
                found.number = number;
            }
        }
    }
    return found;
}

bool MatchesFindPattern(const FindPattern& pattern, const QString& cellText)
{
    return MatchText(pattern.mode, pattern.number, pattern.op, cellText, firstLabel(cellText),
                     pattern.needle);
}

int FindNextMatchingRow(const FindPattern& pattern, int rowCount, int firstSelected,
                        const std::function<QString(int row)>& cellText)
{
    // With 5 rows and row 2 selected the order is 3, 4, 0, 1, 2. If the last row is selected,
    // start is 5 and the remainder brings it to 0. With no rows the loop is never entered, so
    // there is no division by zero.
    const int start = firstSelected >= 0 && firstSelected < rowCount ? firstSelected + 1 : 0;
    for (int i = 0; i < rowCount; ++i) {
        const int row = (start + i) % rowCount;
        if (MatchesFindPattern(pattern, cellText(row)))
            return row;
    }
    return -1;
}

QString DeleteDomainsQuestion(const QStringList& names)
{
    if (names.size() == 1)
        return QStringLiteral("Delete '%1' from the list?").arg(names[0]);
    if (names.size() == 2)
        return QStringLiteral("Delete '%1' and '%2' from the list?").arg(names[0], names[1]);
    // The first name is shown and the rest are counted: three names give "and 2 other domains".
    return QStringLiteral("Delete '%1' and %2 other domains from the list?")
        .arg(names.value(0))
        .arg(names.size() - 1);
}

QUrl CustomDoubleClickUrl(const QString& urlTemplate, const QString& domain)
{
    QString address = urlTemplate.isEmpty() ? QStringLiteral("http://www.{D}") : urlTemplate;
    address.replace(QStringLiteral("{D}"), domain);
    address.replace(QStringLiteral("{d}"), domain);
    // Strict parsing rejects malformed addresses instead of repairing them. The domain is pasted
    // in unencoded, so a name with characters a URL cannot hold fails here too.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme check keeps a template from opening local files or other programs' schemes, and a
    // template without a scheme is refused as well.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return QUrl();
    return url;
}
