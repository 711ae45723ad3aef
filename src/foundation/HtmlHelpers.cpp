/*
 * Picks pieces out of HTML by searching for marker strings, without parsing the page. findBetween
 * gives the positions from which the Extract functions cut their text, and all of these but
 * ExtractBetweenRaw then decode entities in it. GetMetaContent and GetPageTitleAndDescription are
 * built on those. CollectMarkedBlocks stands apart: its search heeds case and its results keep
 * their entities.
 */
#include "foundation/HtmlHelpers.h"

#include "foundation/TextHelpers.h"

namespace {

struct Entity
{
    const char16_t* pattern;
    const char16_t* replacement;
};

// Applied in this order; moving "&amp;" changes what doubly encoded entities
// become.
constexpr Entity kEntities[] = {
    {u"\t", u" "},           {u"\r", u" "},           {u"\n", u" "},
    {u"&nbsp;", u" "},       {u"&reg;", u"\u00AE"},   {u"&gt;", u">"},
    {u"&lt;", u"<"},         {u"&amp;", u"&"},        {u"&#39;", u"'"},
    {u"&#146;", u"'"},       {u"&apos;", u"'"},       {u"&quot;", u"\""},
    {u"\u00C2", u""},        {u"&#149;", u" "},       {u"&#169;", u"\u00A9"},
    {u"&raquo;", u" "},      {u"&#187;", u"\u00BB"},  {u"&#171;", u"\u00AB"},
    {u"&copy;", u"\u00A9"},  {u"&#0160;", u" "},      {u"&#8226;", u" "},
    {u"&Uuml;", u"\u00DC"},  {u"&uuml;", u"\u00FC"},  {u"&euro;", u"\u20AC"},
    {u"&szlig;", u"\u00DF"}, {u"&ouml;", u"\u00F6"},  {u"&Ouml;", u"\u00D6"},
    {u"&auml;", u"\u00E4"},  {u"&Auml;", u"\u00C4"},  {u"&#8220;", u"\u201C"},
    {u"&#8221;", u"\u201D"}, {u"&#8212;", u"\u2014"}, {u"&#183;", u"\u00B7"},
    {u"&#9679;", u" "},      {u"&#233;", u"\u00E9"},  {u"&#234;", u"\u00EA"},
    {u"&#232;", u"\u00E8"},  {u"&#0183;", u"\u00B7"}, {u"&#224;", u"\u00E0"},
    {u"&#214;", u"\u00D6"},  {u"&#226;", u"\u00E2"},  {u"&#231;", u"\u00E7"},
    {u"&#244;", u"\u00F4"},  {u"&#32;", u" "},        {u"&#032;", u" "},
    {u"&#252;", u"\u00FC"},  {u"&#xFC;", u"\u00FC"},  {u"&#xF6;", u"\u00F6"},
    {u"&mdash;", u"\u2014"}, {u"&#8216;", u"'"},      {u"&#8217;", u"'"},
};

// Where the marked text lies: [begin, end) between the markers, and the
// block [blockBegin, blockEnd) that includes them.
struct Span
{
    qsizetype begin = -1;
    qsizetype end = -1;
    qsizetype blockBegin = -1;
    qsizetype blockEnd = -1;
};

// The first start marker at or after `from` and the next end marker after
// it, both found without regard to case; begin is -1 when either is missing.
Span findBetween(const QString& text, const QString& startMarker, const QString& endMarker,
                 qsizetype from = 0)
{
    // With "x<b>hi</b>" and the markers "<b>" and "</b>", begin is 4, end 6, blockBegin 1 and
    // blockEnd 10. The end marker is looked for only behind the whole start marker, so the two
    // cannot overlap.
    Span span;
    const qsizetype start = IndexOfNoCase(text, startMarker, from);
    if (start < 0)
        return span;
    const qsizetype end = IndexOfNoCase(text, endMarker, start + startMarker.size());
    if (end < 0)
        return span;
    span.begin = start + startMarker.size();
    span.end = end;
    span.blockBegin = start;
    span.blockEnd = end + endMarker.size();
    return span;
}

} // namespace

void DecodeHtmlEntities(QString& text)
{
    // Each row works on the result of the rows before it: "&amp;lt;" ends as "&lt;", whose row has
    // already passed, while "&amp;quot;" ends as a quotation mark. Case matters because "&Uuml;"
    // and "&uuml;" are different letters. An entity without a row stays as it is.
    for (const Entity& e : kEntities) {
        const QStringView pattern(e.pattern);
        const QStringView replacement(e.replacement);
        text.replace(pattern.data(), pattern.size(), replacement.data(), replacement.size(),
                     Qt::CaseSensitive);
    }
}

void StripTags(QString& text)
{
    QString out;
    out.reserve(text.size());
    // Counting nested brackets turns "a<b<c>d>e" into "ae". A ">" outside a tag is kept, and a "<"
    // that is never closed drops the rest of the text.
    int depth = 0;
    for (QChar c : text) {
        if (depth == 0) {
            if (c == QLatin1Char('<'))
                depth = 1;
            else
                out += c;
        } else if (c == QLatin1Char('<')) {
            ++depth;
        } else if (c == QLatin1Char('>')) {
            --depth;
        }
    }
    text = out;
}

void RemoveBlocks(QString& text, const QString& startMarker, const QString& endMarker)
{
    // Empty markers would match forever without removing anything.
    if (startMarker.isEmpty() || endMarker.isEmpty())
        return;
    for (;;) {
        // Each pass searches the changed text from its beginning, and the space left behind keeps
        // the neighbours apart: "a<i>x</i>b" becomes "a b". A start marker with no end marker
        // stays, with all that follows it.
        const qsizetype start = IndexOfNoCase(text, startMarker);
        if (start < 0)
            return;
        // The end marker may begin inside the start marker.
        const qsizetype end = IndexOfNoCase(text, endMarker, start);
        if (end < 0)
            return;
        QString next = text.left(start) + QLatin1Char(' ') + text.mid(end + endMarker.size());
        // A one-character block that already was a space: nothing can change.
        if (next == text)
            return;
        text = next;
    }
}

bool ExtractBetweenRaw(const QString& text, const QString& startMarker, const QString& endMarker,
                       QString& out)
{
    const Span span = findBetween(text, startMarker, endMarker);
    if (span.begin < 0)
        return false;
    // `out` is written only on success; markers with nothing between them give true and an empty
    // text.
    out = text.mid(span.begin, span.end - span.begin);
    return true;
}

bool ExtractBetween(const QString& text, const QString& startMarker, const QString& endMarker,
                    QString& out)
{
    if (!ExtractBetweenRaw(text, startMarker, endMarker, out))
        return false;
    DecodeHtmlEntities(out);
    return true;
}

bool ExtractBlock(const QString& text, const QString& startMarker, const QString& endMarker,
                  QString& out)
{
    const Span span = findBetween(text, startMarker, endMarker);
    if (span.begin < 0)
        return false;
    out = text.mid(span.blockBegin, span.blockEnd - span.blockBegin);
    DecodeHtmlEntities(out);
    return true;
}

qsizetype ExtractAllBetween(const QString& text, QStringList& list, const QString& startMarker,
                            const QString& endMarker)
{
    // Values are appended, so the count returned includes what the list held before.
    qsizetype from = 0;
    for (;;) {
        const Span span = findBetween(text, startMarker, endMarker, from);
        if (span.begin < 0)
            break;
        QString value = text.mid(span.begin, span.end - span.begin);
        DecodeHtmlEntities(value);
        list.append(value);
        // The search goes on right behind the start marker, not behind the end marker, so nested
        // starts count: "<a<b>" with "<" and ">" gives "a<b" and then "b". The +1 keeps an empty
        // start marker from matching at the same place again.
        from = qMax(span.begin, span.blockBegin + 1);
    }
    return list.size();
}

qsizetype CollectMarkedBlocks(const QString& text, const QString& startMarker,
                              const QString& endMarker, QStringList& list)
{
    if (startMarker.isEmpty() || endMarker.isEmpty())
        return list.size();
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = text.indexOf(startMarker, from);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(endMarker, start + startMarker.size());
        if (end < 0)
            break;
        list.append(text.mid(start, end + 1 - start));
        // Resuming behind the end marker keeps blocks from overlapping, unlike in
        // ExtractAllBetween.
        from = end + endMarker.size();
    }
    return list.size();
}

bool GetMetaContent(const QString& page, QString& out, const QString& metaName)
{
    out.clear();
    const QString pattern = QStringLiteral("name=\"") + metaName + QLatin1Char('"');
    QStringList tags;
    ExtractAllBetween(page, tags, QStringLiteral("<meta"), QStringLiteral(">"));
    for (const QString& tag : tags) {
        // The name and content attributes may stand in either order, as each is searched from the
        // tag's beginning; a matching tag without a quoted content is passed over for the next
        // one.
        if (!ContainsNoCase(tag, pattern))
            continue;
        if (ExtractBetween(tag, QStringLiteral("content=\""), QStringLiteral("\""), out))
            return true;
    }
    return false;
}

int GetPageTitleAndDescription(const QString& page, QString& title, QString& description)
{
    title.clear();
    description.clear();
    // The count, 0 to 2, does not say which text was missing, but both were emptied first, so the
    // one not found is empty.
    int found = 0;
    if (ExtractBetween(page, QStringLiteral("<title>"), QStringLiteral("</title>"), title))
        ++found;
    if (GetMetaContent(page, description, QStringLiteral("description")))
        ++found;
    return found;
}
