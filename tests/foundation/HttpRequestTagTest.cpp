/*
 * Checks the tag that carries two keys with a request as one text, joined by "::::" and split
 * again on the way back. With both keys empty the tag is the address.
 */
#include "foundation/HttpRequestTag.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpRequestTag, JoinsTheKeysOrFallsBackToTheUrl)
{
    struct Case
    {
        QString key1, key2, expected;
    };
    const QString url = QStringLiteral("https://example.test/x");
    // The separator appears only between two filled keys, so no tag starts or ends with it because
    // of an empty key.
    const Case cases[] = {
        {QStringLiteral("rdap"), QStringLiteral("example.com"),
         QStringLiteral("rdap::::example.com")},
        {QStringLiteral("rdap"), QString(), QStringLiteral("rdap")},
        {QString(), QStringLiteral("example.com"), QStringLiteral("example.com")},
        {QString(), QString(), url},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(HttpRequestTag::join(c.key1, c.key2, url), c.expected);
    }
}

TEST(HttpRequestTag, SplitsAtTheFirstSeparator)
{
    struct Case
    {
        QString tag, key1, key2;
    };
    // Joining and splitting are not exact opposites: a single key such as "rdap" joins to a tag
    // without a separator, and such a tag splits into two empty keys. A second key may contain the
    // separator, a first key may not.
    const Case cases[] = {
        {QStringLiteral("news::::feed"), QStringLiteral("news"), QStringLiteral("feed")},
        {QStringLiteral("a::::b::::c"), QStringLiteral("a"), QStringLiteral("b::::c")},
        {QStringLiteral("::::b"), QString(), QStringLiteral("b")},
        {QStringLiteral("only::key"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        const HttpRequestTag t = HttpRequestTag::split(c.tag);
        EXPECT_EQ(t.key1, c.key1);
        EXPECT_EQ(t.key2, c.key2);
    }
}

} // namespace
