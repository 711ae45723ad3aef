/*
 * Checks the text helpers that take HTML apart without a parser: decoding entities, dropping tags
 * and blocks, cutting out text between markers and reading title and description. Decoding,
 * StripTags and RemoveBlocks change the string they are given, while the extraction functions read
 * a page and write to an output. Most marker searches ignore case. The cases pin down behaviour
 * that comes from plain searching, such as the order of replacements, overlapping pairs and
 * markers that are never closed.
 */
#include "foundation/HtmlHelpers.h"

#include <gtest/gtest.h>

namespace {

// Input and expected text for helpers that edit a string in place; the loops copy the input so
// that the case stays intact for the trace.
struct TextCase
{
    QString in;
    QString out;
};

TEST(HtmlHelpers, DecodesEntitiesInTableOrder)
{
    // Replacements run one after another over the whole text, so the table order shows in the
    // results: "&amp;quot;" first turns into "&quot;" and a later entry then makes it a quote,
    // whereas the entry for "&lt;" has already run. Line breaks and tabs become one space per
    // character, so CR LF gives two. The pair U+00C2 U+00A0 is a UTF-8 no-break space read as
    // Latin-1, and loses its first half.
    const TextCase cases[] = {
        {QStringLiteral("a&nbsp;b\tc\r\nd"), QStringLiteral("a b c  d")},
        {QStringLiteral("&lt;b&gt; &amp; &quot;x&quot; &#39;y&apos;"),
         QStringLiteral("<b> & \"x\" 'y'")},
        // Doubly encoded: entities before "&amp;" stay singly encoded, later
        // ones are decoded completely.
        {QStringLiteral("&amp;lt;"), QStringLiteral("&lt;")},
        {QStringLiteral("&amp;nbsp;"), QStringLiteral("&nbsp;")},
        {QStringLiteral("&amp;quot;"), QStringLiteral("\"")},
        {QStringLiteral("&amp;#39;"), QStringLiteral("'")},
        // Patterns respect case; unlisted numbers stay.
        {QStringLiteral("&AMP; &Nbsp; &#160;"), QStringLiteral("&AMP; &Nbsp; &#160;")},
        {QStringLiteral("&Uuml;ber &uuml; &#xFC; &#252; &euro;"),
         QStringLiteral("\u00DCber \u00FC \u00FC \u00FC \u20AC")},
        {QStringLiteral("\u00C2\u00A0x"), QStringLiteral("\u00A0x")},
        {QStringLiteral("&copy;&#169;&raquo;&#187;&#8217;&mdash;"),
         QStringLiteral("\u00A9\u00A9 \u00BB'\u2014")},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString t = c.in;
        DecodeHtmlEntities(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST(HtmlHelpers, StripTagsCountsNestedBrackets)
{
    // The depth rises at "<" and falls at ">", and text is kept only at depth zero. In
    // "a<b<c>d>e>f" the depth goes 1, 2, 1, 0, so "e" is kept, and the next ">" stays because
    // nothing is open. An unclosed "<" drops the rest of the text.
    const TextCase cases[] = {
        {QStringLiteral("a<b<c>d>e>f"), QStringLiteral("ae>f")},
        {QStringLiteral("<p>Hello <b>world</b></p>"), QStringLiteral("Hello world")},
        {QStringLiteral("1 > 0 <unclosed rest"), QStringLiteral("1 > 0 ")},
        {QString(), QString()},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString t = c.in;
        StripTags(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST(HtmlHelpers, RemoveBlocksReplacesEachClosedBlockBySpace)
{
    const QString script = QStringLiteral("<script");
    const QString scriptEnd = QStringLiteral("</script>");
    struct Case
    {
        QString in;
        QString start;
        QString end;
        QString out;
    };
    // The start marker "<script" has no closing bracket so that tags with attributes match too. In
    // "x<!-->y" the end marker shares its dashes with the start marker, so the search for the end
    // must not begin behind the whole start marker.
    const Case cases[] = {
        {QStringLiteral("a<script>x</script>b<SCRIPT src=y></Script>c"), script, scriptEnd,
         QStringLiteral("a b c")},
        {QStringLiteral("a<script>x</script>b<script>never closed"), script, scriptEnd,
         QStringLiteral("a b<script>never closed")},
        {QStringLiteral("x<!-->y"), QStringLiteral("<!--"), QStringLiteral("-->"),
         QStringLiteral("x y")},
        // Blocks that would never shrink the text end the work.
        {QStringLiteral("a b"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("a b")},
        {QStringLiteral("ab"), QString(), QString(), QStringLiteral("ab")},
    };
    // A block of one space replaced by one space would be found again for ever; the cases with " "
    // and with empty markers prove that the loop ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString t = c.in;
        RemoveBlocks(t, c.start, c.end);
        EXPECT_EQ(t, c.out);
    }
}

TEST(HtmlHelpers, ExtractionFamily)
{
    // The tags differ in case on purpose: markers match in any case, and ExtractBlock returns them
    // as the page spells them, not as the caller does.
    const QString page = QStringLiteral("<TD>one &amp; two</td><td>x</TD>");
    const QString td = QStringLiteral("<td>");
    const QString tdEnd = QStringLiteral("</td>");

    QString out = QStringLiteral("unchanged");
    ASSERT_TRUE(ExtractBetween(page, td, tdEnd, out));
    EXPECT_EQ(out, QStringLiteral("one & two"));
    ASSERT_TRUE(ExtractBetweenRaw(page, td, tdEnd, out));
    EXPECT_EQ(out, QStringLiteral("one &amp; two"));
    ASSERT_TRUE(ExtractBlock(page, td, tdEnd, out));
    EXPECT_EQ(out, QStringLiteral("<TD>one & two</td>"));

    // A failed extraction leaves the output alone, so callers must test the result and not the
    // text.
    out = QStringLiteral("unchanged");
    EXPECT_FALSE(ExtractBetween(page, QStringLiteral("<th>"), tdEnd, out));
    EXPECT_FALSE(ExtractBetweenRaw(page, td, QStringLiteral("</th>"), out));
    EXPECT_FALSE(ExtractBlock(page, td, QStringLiteral("</th>"), out));
    EXPECT_EQ(out, QStringLiteral("unchanged"));
    // The end marker is searched after the start marker only.
    EXPECT_FALSE(
        ExtractBetween(QStringLiteral("]x["), QStringLiteral("["), QStringLiteral("]"), out));
}

TEST(HtmlHelpers, ExtractAllBetweenFindsEveryCellAndOverlappingPairs)
{
    // New texts are appended, and the result is the length of the list: one entry kept plus three
    // found makes 4.
    QStringList list{QStringLiteral("kept")};
    EXPECT_EQ(ExtractAllBetween(QStringLiteral("<tr><td>a</td><td>b&gt;</td><TD>c</TD></tr>"), list,
                                QStringLiteral("<td>"), QStringLiteral("</td>")),
              4);
    EXPECT_EQ(list, (QStringList{QStringLiteral("kept"), QStringLiteral("a"), QStringLiteral("b>"),
                                 QStringLiteral("c")}));

    // The next start is searched after the last start, not after its end.
    list.clear();
    // The first start at position 0 pairs with the only "]" and gives "a[b"; the second start at
    // position 2 pairs with the same "]" and gives "b".
    ExtractAllBetween(QStringLiteral("[a[b]"), list, QStringLiteral("["), QStringLiteral("]"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("a[b"), QStringLiteral("b")}));
}

TEST(HtmlHelpers, CollectMarkedBlocksRespectsCaseAndKeepsTheEndsFirstCharacter)
{
    QStringList list;
    // Unlike the extraction functions above, this search respects case, so "(net-2)" is passed
    // over.
    EXPECT_EQ(CollectMarkedBlocks(QStringLiteral("x (NET-1) y (net-2) z (NET-3)"),
                                  QStringLiteral("(NET-"), QStringLiteral(")"), list),
              2);
    EXPECT_EQ(list, (QStringList{QStringLiteral("(NET-1)"), QStringLiteral("(NET-3)")}));

    list.clear();
    // Just one character of the end marker is kept. That is the whole of ")" but only "<" of
    // "<b>". The second "<a>" has no end after it and adds nothing.
    CollectMarkedBlocks(QStringLiteral("<a>1<b>2<a>3"), QStringLiteral("<a>"),
                        QStringLiteral("<b>"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("<a>1<")}));
}

TEST(HtmlHelpers, MetaContentAndTitle)
{
    const QString page =
        QStringLiteral("<html><head><TITLE>Shop &amp; more</title>"
                       "<meta name=\"keywords\" content=\"k\">"
                       "<meta content=\"Cheap &amp;amp; good\" NAME=\"Description\">"
                       "<meta name=description content=unquoted>"
                       "</head></html>");
    QString out = QStringLiteral("old");
    // The order of the attributes and the case of their names and values do not matter.
    ASSERT_TRUE(GetMetaContent(page, out, QStringLiteral("description")));
    // Decoded once with the tag and once with the content.
    EXPECT_EQ(out, QStringLiteral("Cheap & good"));
    // A missing tag clears the output, in contrast to the extraction functions, which keep the old
    // text.
    EXPECT_FALSE(GetMetaContent(page, out, QStringLiteral("author")));
    EXPECT_EQ(out, QString());

    QString title;
    QString description;
    // The result counts the parts found, here both title and description.
    EXPECT_EQ(GetPageTitleAndDescription(page, title, description), 2);
    EXPECT_EQ(title, QStringLiteral("Shop & more"));
    EXPECT_EQ(description, QStringLiteral("Cheap & good"));

    // An unquoted attribute is not recognised, so nothing is found, and the stale title must not
    // survive.
    title = QStringLiteral("stale");
    EXPECT_EQ(GetPageTitleAndDescription(QStringLiteral("<meta name=description content=x>"), title,
                                         description),
              0);
    EXPECT_EQ(title, QString());
    EXPECT_EQ(description, QString());
}

} // namespace
