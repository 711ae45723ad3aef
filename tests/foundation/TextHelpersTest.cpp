#include "foundation/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, PunctuationBecomesSingleSpaces)
{
    struct Case
    {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("a.b-c"), QStringLiteral("a b c")},
        {QStringLiteral("  x  ...  y  "), QStringLiteral("x y")},
        {QStringLiteral("\u201Cquote\u201D \u2014 dash"), QStringLiteral("quote dash")},
        {QStringLiteral("keep_underscore 'apostrophe'"), QStringLiteral("keep_underscore 'apostrophe'")},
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
    EXPECT_EQ(CleanWhoisProfileName(QStringLiteral("My/Profile.")), QStringLiteral("My Profile"));
    EXPECT_EQ(CleanWhoisProfileName(QStringLiteral("a\\b")), QStringLiteral("a b"));
    EXPECT_EQ(CleanWhoisProfileName(QStringLiteral(" / . ")), QString());
}

} // namespace
