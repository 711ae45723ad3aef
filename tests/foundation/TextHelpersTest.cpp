/*
 * Pins down the small text helpers by tables of inputs and expected results, with the weight on
 * their edges: empty and null texts, characters beyond ASCII, lengths at a limit and repeated
 * matches. Helpers that change their argument get a copy of the input. RandomString depends on the
 * time, so its test sets a fake clock.
 */
#include "foundation/TextHelpers.h"

#include "support/TestFakes.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, PunctuationBecomesSingleSpaces)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // A run of punctuation and spaces becomes one space, and none is left at either end, so "...."
    // ends up empty. Underscore and apostrophe do not count as punctuation here.
    const Case cases[] = {
        {QStringLiteral("a.b-c"), QStringLiteral("a b c")},
        {QStringLiteral("  x  ...  y  "), QStringLiteral("x y")},
        {QStringLiteral("\u201Cquote\u201D \u2014 dash"), QStringLiteral("quote dash")},
        {QStringLiteral("keep_underscore 'apostrophe'"),
         QStringLiteral("keep_underscore 'apostrophe'")},
        {QStringLiteral("...."), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString t = c.in;
        PunctuationToSpaces(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST(TextHelpers, CleansTheCustomWhoisProfileName)
{
    // The full stop turns into a space as the slash does, and then falls away at the end of the
    // name.
    EXPECT_EQ(CleanWhoisProfileName(QStringLiteral("My/Profile.")), QStringLiteral("My Profile"));
    EXPECT_EQ(CleanWhoisProfileName(QStringLiteral("a\\b")), QStringLiteral("a b"));
    EXPECT_EQ(CleanWhoisProfileName(QStringLiteral(" / . ")), QString());
}

TEST(TextHelpers, CollapseSpacesWorksOnTheWholeText)
{
    QString t = QStringLiteral("a  b   c");
    CollapseSpaces(t);
    EXPECT_EQ(t, QStringLiteral("a b c"));
    t = QStringLiteral("   ");
    CollapseSpaces(t);
    // Unlike PunctuationToSpaces this does not trim: a text of spaces keeps one.
    EXPECT_EQ(t, QStringLiteral(" "));
    // Runs far beyond the first few hundred characters collapse too, and
    // nothing after them is lost.
    t = QString(300, QLatin1Char('x')) + QStringLiteral("  tail   end");
    CollapseSpaces(t);
    EXPECT_EQ(t, QString(300, QLatin1Char('x')) + QStringLiteral(" tail end"));
}

TEST(TextHelpers, MakeDomainLabelKeepsLettersDigitsDashesAndDots)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // Other characters are dropped, not replaced, so "My Shop!" closes up to "MyShop". Dashes at
    // the ends go as well, while the one inside "--a-b--" stays. The Kelvin sign has the small
    // letter k as its lower case, so a test made after lowering the case would let it through.
    const Case cases[] = {
        {QStringLiteral("My Shop!.com"), QStringLiteral("MyShop.com")},
        {QStringLiteral("--a-b--"), QStringLiteral("a-b")},
        {QStringLiteral("b\u00FCcher_2"), QStringLiteral("bcher2")},
        {QStringLiteral("\u212Aelvin"), QStringLiteral("elvin")}, // Kelvin sign is no ASCII letter
        {QStringLiteral(" - "), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString t = c.in;
        MakeDomainLabel(t);
        EXPECT_EQ(t, c.out);
    }
}

TEST(TextHelpers, FoldedAsciiHasNoCapitalAndNothingBeyondAscii)
{
    // The edges of the capitals and of ASCII: '@' and '[' stand beside 'A'
    // and 'Z'.
    EXPECT_TRUE(IsFoldedAscii(u""));
    // 0x7F is the last ASCII character and still passes; an empty text passes as well.
    EXPECT_TRUE(IsFoldedAscii(u"co.uk-2 @[]~\x7F"));
    // Covers a capital alone, a capital behind a small letter, and letters beyond ASCII in either
    // case.
    for (const char16_t* text : {u"A", u"xZ", u"\u00E9", u"caf\u00C9", u"\u0130"})
        EXPECT_FALSE(IsFoldedAscii(text)) << QString::fromUtf16(text).toStdString();
}

TEST(TextHelpers, SameTextComparesCopiesAndEqualTexts)
{
    const QString kept = QStringLiteral("Registrar Token");
    const QString copy = kept;
    EXPECT_TRUE(SameText(kept, copy));
    // Equal characters in a buffer of their own, whereas the copy above shares that of the kept
    // text.
    EXPECT_TRUE(SameText(kept, QString::fromUtf16(u"Registrar Token")));
    // Has the same 15 characters apart from case, so neither the length nor a comparison without
    // case would tell them apart.
    EXPECT_FALSE(SameText(kept, QStringLiteral("Registrar Tokens").first(15).toLower()));
    // Begins at the same address as the kept text but ends after "Registrar": an equal pointer is
    // not enough without an equal length.
    EXPECT_FALSE(SameText(kept, QString::fromRawData(kept.constData(), 9)));
}

TEST(TextHelpers, DigitAndPhoneNumberTests)
{
    EXPECT_TRUE(IsAllDigits(u"0123456789"));
    EXPECT_FALSE(IsAllDigits(u""));
    EXPECT_FALSE(IsAllDigits(u"12a"));
    EXPECT_FALSE(IsAllDigits(u"\u0661")); // an Arabic-Indic digit is not 0-9

    struct Case
    {
        const char16_t* text;
        bool phone;
    };
    // The length counts the plus and the separators: 15 characters pass and 16 do not, 10 pass and
    // 9 do not. Dots and dashes may separate digits, a space may not.
    const Case cases[] = {
        {u"+1.555-123.4567", true},                               // 15 characters with the plus
        {u"+12345678901234", true}, {u"+123456789012345", false}, // 16
        {u"1234-5678", false},                                    // too short
        {u"123456+7890", false},                                  // plus not first
        {u"0123456789", true},      {u"01234 56789", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringView(c.text).toString().toStdString());
        EXPECT_EQ(IsPhoneNumber(c.text), c.phone);
    }
    EXPECT_EQ(CountChar(u"a.b.c", QLatin1Char('.')), 2);
}

TEST(TextHelpers, ParseRgbColorNeedsExactlyThreeParts)
{
    // Differs from the expected colors of the valid cases, so a fallback cannot pass for a parsed
    // result.
    constexpr quint32 kDefault = 0x123456;
    struct Case
    {
        const char* text;
        quint32 color;
    };
    // Red is the lowest byte: "1,2,3" is 1 + 512 + 196608 = 197121. Empty parts are dropped before
    // counting, so "1,,2,3" still has three. A part is read up to its first character that is no
    // digit, as "12px" gives 12, and cut to 8 bits, which turns 256 into 0 and -1 into 255.
    const Case cases[] = {
        {"255, 128 , 0", 255u + 128u * 256u},
        {"1,2,3", 1u + 2u * 256u + 3u * 65536u},
        {"1,,2,3", 1u + 2u * 256u + 3u * 65536u}, // empty part dropped
        {"10,20", kDefault},
        {"1,2,3,4", kDefault},
        {"", kDefault},
        {"256,x,-1", 0u + 0u + 255u * 65536u}, // low 8 bits, no digits give 0
        {"12px,7,9", 12u + 7u * 256u + 9u * 65536u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRgbColor(QString::fromLatin1(c.text), kDefault), c.color);
    }
}

TEST(TextHelpers, RandomStringDependsOnTheCurrentSecondOnly)
{
    ScopedUiFakes fakes;
    // The fake clock stands still until it is moved, so two calls fall in the same second for
    // certain.
    fakes.clock.utc = OleDateTime(2026, 6, 1, 10, 0, 0);
    const QString first = RandomString(32);
    ASSERT_EQ(first.size(), 32);
    QSet<QChar> seen;
    for (QChar c : first) {
        EXPECT_TRUE((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                    (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
        seen.insert(c);
    }
    // Guards against a string that repeats one or a few characters, which would pass the range
    // check above.
    EXPECT_GT(seen.size(), 5);
    EXPECT_EQ(RandomString(32), first);
    // A sixtieth of a minute is one second, the smallest step that has to change the string.
    fakes.clock.advanceMinutes(1.0 / 60.0);
    EXPECT_NE(RandomString(32), first);
    EXPECT_EQ(RandomString(0), QString());
}

TEST(TextHelpers, MatchTextModes)
{
    struct Case
    {
        int mode;
        int number;
        char op;
        const char* text;
        const char* second;
        const char* needle;
        bool result;
    };
    // Mode 0 looks for the needle anywhere in the first text, mode 1 at the end of the second and
    // mode 2 at the start of the first, without regard to case. Mode 3 compares the length of the
    // second text with the number: 4 < 5 holds, 5 < 5 does not. The operator '!' gives false
    // although 6 differs from 5, and mode 4 gives false although the three texts are equal.
    const Case cases[] = {
        {0, 0, '=', "Domain Status: ok", "", "STATUS", true},
        {0, 0, '=', "Domain", "", "status", false},
        {1, 0, '=', "", "abc.COM.com", "com", true},
        {1, 0, '=', "ends.com", "com.net", "com", false},
        {2, 0, '=', "Registrar: x", "", "registrar", true},
        {2, 0, '=', "x Registrar", "", "registrar", false},
        {3, 5, '<', "", "abcd", "", true},
        {3, 5, '<', "", "abcde", "", false},
        {3, 5, '=', "", "abcde", "", true},
        {3, 5, '>', "", "abcdef", "", true},
        {3, 5, '!', "", "abcdef", "", false},
        {4, 0, '=', "a", "a", "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.second);
        EXPECT_EQ(MatchText(static_cast<MatchMode>(c.mode), c.number, QLatin1Char(c.op),
                            QString::fromLatin1(c.text), QString::fromLatin1(c.second),
                            QString::fromLatin1(c.needle)),
                  c.result);
    }
}

TEST(TextHelpers, StringListHelpersIgnoreCaseButPrefixesDoNot)
{
    QStringList list{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("BETA")};
    // Gives the first match without regard to case, which is "beta" at 1, not the exact "BETA" at
    // 2. The prefix search for "BE" below respects case and passes over "beta".
    EXPECT_EQ(FindStringNoCase(QStringLiteral("BETA"), list), 1);
    EXPECT_EQ(FindStringNoCase(QStringLiteral("gamma"), list), -1);
    EXPECT_EQ(FindStringPrefix(QStringLiteral("Al"), list), 0);
    EXPECT_EQ(FindStringPrefix(QStringLiteral("al"), list), -1);
    EXPECT_EQ(FindStringPrefix(QStringLiteral("BE"), list), 2);
    // A null prefix finds nothing, while an empty one that is not null matches the first entry.
    // Replacing one by the other changes the result.
    EXPECT_EQ(FindStringPrefix(QString(), list), -1);
    EXPECT_EQ(FindStringPrefix(QStringLiteral(""), list), 0);

    // "Alpha" counts as the same text, so nothing is added; the size of 4 below comes from "Gamma"
    // alone.
    EXPECT_FALSE(AddStringIfAbsent(QStringLiteral("ALPHA"), list));
    EXPECT_TRUE(AddStringIfAbsent(QStringLiteral("Gamma"), list));
    EXPECT_EQ(list.size(), 4);
    // Removes the first match, "beta", and leaves "BETA", although both equal the argument without
    // case.
    EXPECT_TRUE(RemoveStringNoCase(QStringLiteral("Beta"), list));
    EXPECT_EQ(list, (QStringList{QStringLiteral("Alpha"), QStringLiteral("BETA"),
                                 QStringLiteral("Gamma")}));
    EXPECT_FALSE(RemoveStringNoCase(QStringLiteral("delta"), list));
}

} // namespace
