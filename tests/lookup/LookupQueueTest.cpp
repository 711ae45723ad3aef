#include "lookup/LookupQueue.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

LookupQueueEntry entry(const char* kind, const char* middle, const char* parameter)
{
    return {QString::fromLatin1(kind), QString::fromLatin1(middle), QString::fromLatin1(parameter)};
}

LookupQueueEntry wideEntry(const char16_t* const (&parts)[3])
{
    return {QString::fromUtf16(parts[0]), QString::fromUtf16(parts[1]),
            QString::fromUtf16(parts[2])};
}

QStringList texts(const LookupQueue& queue)
{
    QStringList out;
    for (int i = 0; i < queue.count(); ++i)
        out << queue.textAt(i);
    return out;
}

} // namespace

TEST(LookupQueue, KeepsOneEntryPerRequestWhateverTheLetterCase)
{
    LookupQueue queue;
    EXPECT_TRUE(queue.add(entry("whois", "a.com", "auto"), false));
    EXPECT_FALSE(queue.add(entry("whois", "a.com", "auto"), false));
    EXPECT_FALSE(queue.add(entry("WHOIS", "A.Com", "AUTO"), false));
    EXPECT_TRUE(queue.add(entry("whois", "a.com", "whois.other.net"), false));
    // Already queued at the tail: a head insert leaves it there.
    EXPECT_TRUE(queue.add(entry("dns", "b.com", "-"), false));
    EXPECT_FALSE(queue.add(entry("dns", "b.com", "-"), true));
    EXPECT_TRUE(queue.add(entry("whois", "c.com", "auto"), true));
    EXPECT_EQ(texts(queue), QStringList({QStringLiteral("whois::c.com::auto"),
                                         QStringLiteral("whois::a.com::auto"),
                                         QStringLiteral("whois::a.com::whois.other.net"),
                                         QStringLiteral("dns::b.com::-")}));
}

TEST(LookupQueue, SameRequestWhenTheJoinedTextsAgreeWithoutRegardToCase)
{
    struct Case
    {
        const char16_t* first[3];
        const char16_t* second[3];
        bool same;
    };
    const Case cases[] = {
        {{u"whois", u"\u00c4RGER.de", u"auto"},
         {u"WHOIS", u"\u00e4rger.DE", u"auto"},
         true},
        {{u"whois", u"\U00010400.com", u"auto"}, // a letter outside the BMP
         {u"whois", u"\U00010428.com", u"auto"},
         true},
        // Split differently, the same text when joined.
        {{u"apiwhoislist", u"group::x", u"a"},
         {u"apiwhoislist", u"group", u"x::A"},
         true},
        {{u"whois", u"a.com", u"auto"}, {u"whois", u"a.co", u"auto"}, false},
        {{u"whois", u"a.com", u""}, {u"whois", u"a.com", u"-"}, false},
    };
    for (const Case& c : cases) {
        const LookupQueueEntry first = wideEntry(c.first);
        SCOPED_TRACE(first.text().toStdString());
        LookupQueue queue;
        EXPECT_TRUE(queue.add(first, false));
        EXPECT_EQ(queue.add(wideEntry(c.second), false), !c.same);
    }
}

TEST(LookupQueue, FieldsHoldingTheSeparatorStayApart)
{
    LookupQueue queue;
    queue.add(entry("apiwhoislist", "group::x", "GoDaddy"), false);
    const std::optional<LookupQueueEntry> head = queue.takeHead();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->middle, QStringLiteral("group::x"));
    EXPECT_EQ(head->parameter, QStringLiteral("GoDaddy"));
    EXPECT_TRUE(queue.isEmpty());
    // Taken out, the same request may be queued again.
    EXPECT_TRUE(queue.add(*head, false));
}

TEST(LookupQueue, PutBackEntriesLeaveTheirMarkUntilTheLastGoes)
{
    LookupQueue queue;
    queue.add(entry("whois", "a.com", "auto"), false);
    queue.putBack(entry("whois", "a.com", "auto")); // a refused start, no duplicate test
    EXPECT_EQ(queue.count(), 2);
    queue.takeHead();
    EXPECT_FALSE(queue.add(entry("whois", "a.com", "auto"), false));
    queue.takeHead();
    EXPECT_TRUE(queue.add(entry("whois", "a.com", "auto"), false));
}

TEST(LookupQueue, RemovesAndFindsKindsByTheirTextPrefix)
{
    struct Case
    {
        const char* kind;
        int removed;
        bool queuedBefore;
    };
    const Case cases[] = {
        {"whois", 2, true},  // not "apiwhois" nor "apiwhoislist"
        {"Whois", 0, false}, // letter case counts
        {"apiwhois", 2, true}, {"dns", 1, true}, {"ALL", 5, true}, {"avail", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LookupQueue queue;
        queue.add(entry("whois", "a.com", "auto"), false);
        queue.add(entry("apiwhois", "a.com", "GoDaddy"), false);
        queue.add(entry("whois", "b.com", "auto"), false);
        queue.add(entry("apiwhoislist", "all domains", "GoDaddy"), false);
        queue.add(entry("dns", "b.com", "-"), false);
        const QString kind = QString::fromLatin1(c.kind);
        EXPECT_EQ(queue.containsKind(kind), c.queuedBefore);
        EXPECT_EQ(queue.removeKind(kind), c.removed);
        EXPECT_EQ(queue.count(), 5 - c.removed);
        EXPECT_FALSE(queue.containsKind(kind));
    }
    LookupQueue empty;
    EXPECT_FALSE(empty.containsKind(QStringLiteral("all")));
}
