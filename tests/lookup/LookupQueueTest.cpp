/*
 * Tests LookupQueue, which keeps lookup requests in order and finds repeats without regard to
 * letter case. add refuses a request already waiting; putBack skips that test, so one request can
 * stand twice; takeHead and removeKind take entries out again. A side index has to agree with the
 * ordered entries after every change. The shorter tests pin down single rules, and a long random
 * run compares the queue with a plain list.
 */
#include "lookup/LookupQueue.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <random>

#include <gtest/gtest.h>

namespace {

LookupQueueEntry entry(const char* kind, const char* middle, const char* parameter)
{
    return {QString::fromLatin1(kind), QString::fromLatin1(middle), QString::fromLatin1(parameter)};
}

// Takes UTF-16 literals because the cases hold letters that Latin-1 cannot carry. The parameter is
// a reference to an array, so one with other than three parts does not compile.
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
    // U+10400 and U+10428 each take two UTF-16 units, so folding unit by unit would miss that they
    // are one letter in two cases.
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

// A walk works out an entry before its due test; should the queue empty
// meanwhile, the kinds and parameters it knew by number are gone.
TEST(LookupQueue, AnEntryPreparedBeforeTheQueueEmptiedIsAddedAsItIs)
{
    LookupQueue queue;
    queue.add(entry("dns", "a.com", "-"), false);
    const LookupQueueEntry whois = entry("whois", "b.com", "auto");
    // Prepared while only the dns entry is queued. Taking that entry empties the queue, and two
    // other kinds and parameters then come in; add has to cope with prepared values that are out
    // of date instead of filing the entry under one of the newcomers.
    const LookupQueue::Prepared prepared = queue.prepare(whois);
    queue.takeHead();
    queue.add(entry("apiwhois", "c.com", "GoDaddy"), false);
    queue.add(entry("apiwhoislist", "group", "Namecheap"), false);
    EXPECT_TRUE(queue.add(whois, false, prepared));
    // Refused only if the entry above can be found again as whois and auto.
    EXPECT_FALSE(queue.add(entry("WHOIS", "B.com", "Auto"), false));
    EXPECT_EQ(texts(queue), QStringList({QStringLiteral("apiwhois::c.com::GoDaddy"),
                                         QStringLiteral("apiwhoislist::group::Namecheap"),
                                         QStringLiteral("whois::b.com::auto")}));
}

// The joined text, apiwhoislist::group::x::GoDaddy, does not tell where the middle field ends, so
// the fields have to come back as they were put in.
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

// The duplicate mark has to count entries: with two equal ones queued, the request stays refused
// after the first is taken and is free again after the second.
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
    // Each case starts with two whois entries and one each of apiwhois, apiwhoislist and dns.
    // "apiwhois" removes 2 because "apiwhoislist" begins with it too; "ALL" works in capitals
    // although "Whois" finds nothing.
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

// Long runs of adds, takes, put-backs and removals, checked against a plain
// list: the side index grows, shrinks and closes its gaps without losing or
// inventing an entry.
TEST(LookupQueue, LongMixedRunsMatchAPlainList)
{
    // A fixed seed gives the same sequence of operations on every run, so a failing step can be
    // reproduced.
    std::mt19937 random(7);
    const char* const kinds[] = {"whois", "WHOIS", "dns", "apiwhois"};
    LookupQueue queue;
    std::deque<LookupQueueEntry> model;
    // Counts, not a set, because putBack can queue a request that is already there.
    QHash<QString, int> modelRequests; // folded text -> entries (ASCII texts only)
    const auto request = [](const LookupQueueEntry& e) { return e.text().toLower(); };
    for (int step = 0; step < 20000; ++step) {
        // The queue swells to some hundreds of entries and drains again.
        const bool filling = (step / 2500) % 2 == 0;
        const unsigned op = random() % 100;
        // "whois" and "WHOIS" make the same request, so there are 3 times 700, or 2100, different
        // ones, and repeats that add must refuse do come up.
        const LookupQueueEntry e{QString::fromLatin1(kinds[random() % 4]),
                                 QStringLiteral("d%1.com").arg(random() % 700),
                                 QStringLiteral("auto")};
        if (op < (filling ? 60u : 25u)) {
            const bool front = random() % 3 == 0;
            const bool added = modelRequests.value(request(e)) == 0;
            ASSERT_EQ(queue.add(e, front), added) << step;
            if (added) {
                front ? model.push_front(e) : model.push_back(e);
                ++modelRequests[request(e)];
            }
        } else if (op < (filling ? 65u : 30u)) {
            queue.putBack(e);
            model.push_back(e);
            ++modelRequests[request(e)];
        } else if (op < 99u) {
            const std::optional<LookupQueueEntry> head = queue.takeHead();
            ASSERT_EQ(head.has_value(), !model.empty()) << step;
            if (head) {
                ASSERT_EQ(head->text(), model.front().text()) << step;
                --modelRequests[request(model.front())];
                model.pop_front();
            }
        } else {
            const QString kind = QString::fromLatin1(kinds[random() % 4]);
            // stable_partition keeps the order of the entries that stay, as the queue must. The
            // prefix test minds letter case, so removing "whois" leaves the "WHOIS" entries.
            const auto kept = std::stable_partition(
                model.begin(), model.end(),
                [&kind](const LookupQueueEntry& m) { return !m.text().startsWith(kind); });
            const auto removed = static_cast<int>(model.end() - kept);
            // The counts go down before the erase, while the removed entries can still be read.
            std::for_each(kept, model.end(),
                          [&](const LookupQueueEntry& m) { --modelRequests[request(m)]; });
            model.erase(kept, model.end());
            ASSERT_EQ(queue.removeKind(kind), removed) << step;
        }
        ASSERT_EQ(queue.count(), static_cast<int>(model.size())) << step;
    }
    QStringList expected;
    for (const LookupQueueEntry& m : model)
        expected << m.text();
    // Counts and heads were compared on the way; this compares the order of all that is left.
    EXPECT_EQ(texts(queue), expected);
}

// A walk reserves for every domain, but often few are due: what was not used
// goes back, and the entries that were queued stay findable.
TEST(LookupQueue, AReservationTheWalkDidNotUseIsGivenBack)
{
    LookupQueue queue;
    queue.reserve(1'000'000);
    queue.shrinkToFit();
    EXPECT_EQ(queue.indexCapacity(), 0u);

    queue.reserve(1'000'000);
    for (int i = 0; i < 10; ++i)
        queue.add(entry("whois", QByteArray::number(i).append(".com").constData(), "auto"), false);
    queue.shrinkToFit();
    // The index may keep some room beyond its ten entries, but nothing near the million reserved.
    EXPECT_LE(queue.indexCapacity(), 64u);
    // After the shrink a queued entry must still be found and a new one still accepted: 10 plus 1
    // makes 11.
    EXPECT_FALSE(queue.add(entry("whois", "3.com", "auto"), false));
    EXPECT_TRUE(queue.add(entry("whois", "10.com", "auto"), false));
    EXPECT_EQ(queue.count(), 11);
}
