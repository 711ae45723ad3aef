/*
 * Compares the whole output of the JSON text printer for small inputs, its limits for deep and
 * wide ones, and the results of its scanning helpers and of the list tag parser. The printer puts
 * the printed text of each nested block it replaces into a placeholder list, innermost first, and
 * leaves a mark such as ##0## in the outer text. When a mark is expanded, the parent key goes in
 * front of the block's lines. That is why many tests look at both the text and the list.
 */
#include "services/ApiListTag.h"
#include "services/JsonToText.h"

#include <gtest/gtest.h>

namespace {

// JsonToText needs a list to fill; when the caller has no use for it, a local one takes the blocks
// and is dropped.
QString print(const QString& json, QStringList* placeholders = nullptr)
{
    QStringList own;
    QStringList& list = placeholders ? *placeholders : own;
    return JsonToText(json, list);
}

} // namespace

TEST(JsonToText, PrintsNestedMembersUnderTheirParentKey)
{
    QStringList placeholders;
    const QString out =
        print(QStringLiteral(
                  R"({"domain":"example.com","nameServers":["ns1.example.net","ns2.example.net"],)"
                  R"("contactAdmin":{"nameFirst":"Ann","addressMailing":{"city":"Oslo"}}})"),
              &placeholders);
    // Object keys are joined without a separator: contactAdmin, addressMailing and city give
    // contactAdminaddressMailingcity. The items of a plain array come as bare lines below its
    // heading instead.
    EXPECT_EQ(out, QStringLiteral("domain: example.com\nName Servers:\nns1.example.net\n"
                                  "ns2.example.net\ncontactAdminnameFirst: Ann\n"
                                  "contactAdminaddressMailingcity: Oslo\n"));
    // Innermost first: city, then the admin object, then the name servers.
    ASSERT_EQ(placeholders.size(), 3);
    EXPECT_EQ(placeholders.at(0), QStringLiteral("city: Oslo\n"));
    // Only the first line of the admin block is fixed here; how it holds the nested address is
    // left open.
    EXPECT_TRUE(placeholders.at(1).startsWith(QStringLiteral("nameFirst: Ann\n")));
    EXPECT_EQ(placeholders.at(2), QStringLiteral("ns1.example.net\nns2.example.net\n"));
}

TEST(JsonToText, KeepsTheQuirksOfTextPrinting)
{
    // An item splits at colons outside quotes: one part prints as it stands, two print as key and
    // value, three are dropped. In the array of objects both objects become marks, the brackets
    // stay, and the comma between the marks still splits the item, which gives two lines.
    const struct
    {
        const char* name;
        QString json;
        QString expected;
    } cases[] = {
        {"authCode masked at any depth, any case",
         QStringLiteral(R"({"AUTHCODE":"s3cret","x":{"authcode":"abc"}})"),
         QStringLiteral("AUTHCODE: *******\nxauthcode: *******\n")},
        {"a blank after the colon keeps the quotes", QStringLiteral(R"({"a": "b"})"),
         QStringLiteral("a:  \"b\"\n")},
        {"comma and colon inside quotes stay one item", QStringLiteral(R"({"note":"a,b:c","n":1})"),
         QStringLiteral("note: a,b:c\nn: 1\n")},
        {"an array of objects is not expanded",
         QStringLiteral(R"({"contacts":[{"a":"1"},{"b":"2"}]})"),
         QStringLiteral("contacts: [##0##\n##1##]\n")},
        {"three parts print nothing", QStringLiteral(R"({"a":"b":"c","d":"e"})"),
         QStringLiteral("d: e\n")},
        {"text that is not JSON splits at commas", QStringLiteral("one,two"),
         QStringLiteral("one\ntwo\n")},
        {"an empty text gives one empty line", QString(), QStringLiteral("\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(print(c.json), c.expected);
    }
}

TEST(JsonToText, PrintsIdenticalBlocksOnceUnderOnePlaceholder)
{
    QStringList placeholders;
    const QString out = print(
        QStringLiteral(R"({"contactAdmin":{"email":"a@b.c"},"contactTech":{"email":"a@b.c"}})"),
        &placeholders);
    // Both objects have the same text, so one entry serves both. The parent key is added at
    // expansion, which is why the two lines still differ.
    EXPECT_EQ(placeholders.size(), 1);
    EXPECT_EQ(out, QStringLiteral("contactAdminemail: a@b.c\ncontactTechemail: a@b.c\n"));
}

TEST(JsonToText, StopsExpandingBeyondTheDepthLimit)
{
    const int depth = 5000;
    QString json;
    for (int i = 0; i < depth; ++i)
        json += QStringLiteral("{\"k\":");
    // The only value sits at the innermost of the 5000 levels, so a line ending in ": v" could
    // come only from below the limit.
    json += QStringLiteral("\"v\"");
    for (int i = 0; i < depth; ++i)
        json += u'}';
    QStringList placeholders;
    const QString out = print(json, &placeholders);
    // The nesting stops at the limit: no crash and no line from below it.
    EXPECT_FALSE(out.contains(QStringLiteral(": v")));
    // The bound follows the constant, so another limit needs no change here as long as it stays
    // below the 5000 levels built above.
    EXPECT_LE(placeholders.size(), kJsonMaxDepth + 1);

    QString shallow = QStringLiteral("{\"a\":{\"b\":{\"c\":\"v\"}}}");
    EXPECT_EQ(print(shallow), QStringLiteral("abc: v\n"));
}

TEST(JsonToText, PrintsEachNestedBlockOnce)
{
    // Each array holds the object nested in it, so it overlaps that object
    // and stays in the text unreplaced. Printing it anyway printed the
    // object inside once more, doubling the work at every level.
    const int depth = 40;
    QString json;
    for (int i = 0; i < depth; ++i)
        json += QStringLiteral(R"({"a":[)");
    json += u'1';
    for (int i = 0; i < depth; ++i)
        json += QStringLiteral("]}");
    QStringList placeholders;
    const QString out = print(json, &placeholders);
    // The outermost object is the text itself and gets no entry. The 39 objects nested in it and
    // the innermost array, [1], which holds no object, make 40.
    EXPECT_EQ(placeholders.size(), depth);
    EXPECT_TRUE(out.startsWith(QStringLiteral("a: [##"))) << out.toStdString();
}

TEST(JsonToText, PrintsEveryMemberOfAWideObject)
{
    const int members = 20000;
    QString json = QStringLiteral("{");
    for (int i = 0; i < members; ++i) {
        if (i)
            json += u',';
        // One arg() call fills both %1 marks, so key and value carry the same number. Every block
        // text is then unique, no two members share an entry, and the entries can be counted
        // against the members.
        json += QStringLiteral("\"m%1\":{\"v\":\"%1\"}").arg(i);
    }
    json += u'}';
    QStringList placeholders;
    const QString out = print(json, &placeholders);
    EXPECT_EQ(placeholders.size(), members);
    EXPECT_EQ(out.count(u'\n'), members);
    EXPECT_TRUE(out.startsWith(QStringLiteral("m0v: 0\n")));
    EXPECT_TRUE(out.endsWith(QStringLiteral("m19999v: 19999\n")));
}

TEST(JsonToText, ScansBlocksAndItemsOutsideQuotes)
{
    QStringList blocks;
    // The brace inside quotes does not close the first block. {"b":1} equals {"B":1} when case is
    // ignored, so it is not added again, and the result counts the blocks added.
    EXPECT_EQ(CollectJsonBlocks(QStringLiteral(R"({"a":"}"},{"B":1} , {"b":1})"), blocks,
                                JsonBlockKind::Braces),
              2);
    EXPECT_EQ(blocks, (QStringList{QStringLiteral(R"({"a":"}"})"), QStringLiteral(R"({"B":1})")}));
    QStringList brackets;
    // A closing bracket that comes first ends the scan with nothing found, although [x] and [y]
    // after it are balanced.
    EXPECT_EQ(CollectJsonBlocks(QStringLiteral("][x][y]"), brackets, JsonBlockKind::Brackets), 0);

    // An empty text still gives one empty item, and so does the gap between two commas, but a
    // comma at the end adds none. Blanks around an item are kept.
    const struct
    {
        QString text;
        QStringList items;
    } splits[] = {
        {QString(), {QString()}},
        {QStringLiteral("a,b,"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral(R"("x,y",z)"), {QStringLiteral(R"("x,y")"), QStringLiteral("z")}},
        {QStringLiteral(" a ,,b"), {QStringLiteral(" a "), QString(), QStringLiteral("b")}},
    };
    for (const auto& s : splits) {
        SCOPED_TRACE(s.text.toStdString());
        QStringList items;
        SplitOutsideQuotes(s.text, items, u',');
        EXPECT_EQ(items, s.items);
    }

    QString pair = QStringLiteral("{x}");
    StripEnclosingPair(pair, u'{', u'}');
    EXPECT_EQ(pair, QStringLiteral("x"));
    QString unmatched = QStringLiteral("{x");
    StripEnclosingPair(unmatched, u'{', u'}');
    EXPECT_EQ(unmatched, QStringLiteral("{x"));
    // Mark 7 points past the end of an empty list and expands to nothing.
    EXPECT_EQ(ExpandJsonPlaceholder(QStringLiteral("k"), QStringLiteral("##7##"), {}), QString());
}

TEST(ApiListTag, SplitsNumberRegistrarWordAndMarker)
{
    // The registrar word ends at the first underscore after the prefix, so DYNADOT_a_b gives
    // DYNADOT and the marker a_b. A number that cannot be read, such as x, counts as 0 and is no
    // failure. Without the four colons, or without the underscore after the word, the tag is
    // refused; an empty marker is accepted.
    const struct
    {
        QString tag;
        bool ok;
        int number;
        QString word;
        QString marker;
    } cases[] = {
        {QStringLiteral("0::::APIWHOIS_LIST_GODADDY_all domains"), true, 0,
         QStringLiteral("GODADDY"), QStringLiteral("all domains")},
        {QStringLiteral("0::::APIWHOIS_LIST_GODADDY_"), true, 0, QStringLiteral("GODADDY"),
         QString()},
        {QStringLiteral("25::::APIWHOIS_LIST_DYNADOT_a_b"), true, 25, QStringLiteral("DYNADOT"),
         QStringLiteral("a_b")},
        {QStringLiteral("x::::APIWHOIS_LIST_NAMESILO_m"), true, 0, QStringLiteral("NAMESILO"),
         QStringLiteral("m")},
        {QStringLiteral("0APIWHOIS_LIST_GODADDY_m"), false, 0, QString(), QString()},
        {QStringLiteral("0::::APIWHOIS_LIST_GODADDY"), false, 0, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        ApiListTag parts;
        ASSERT_EQ(ParseApiListTag(c.tag, parts), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(parts.number, c.number);
        EXPECT_EQ(parts.registrarWord, c.word);
        EXPECT_EQ(parts.marker, c.marker);
    }
}
