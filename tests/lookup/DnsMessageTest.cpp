/*
 * Tests the coding of DNS names and the resolver's handling of replies that are damaged,
 * misleading or late. The name tests call the encoder and the reader on hand-built bytes. The
 * resolver tests start an in-process fake server whose callback turns the received query into one
 * or more datagrams, then compare the error code, addresses and name servers that QueryDnsServer
 * gives back. Building replies from the query matters, because the ID and question have to match
 * before a reply is accepted.
 */
#include "FakeDnsServer.h"

#include "lookup/DnsMessage.h"
#include "lookup/DnsResolver.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// The size is passed explicitly because the data contain zero bytes, at which a plain C string
// would end.
QByteArray bytes(const char* data, int size)
{
    return QByteArray(data, size);
}

TEST(DnsMessage, EncodesNamesAndRefusesWhatCannotBeALabel)
{
    // The literal is split after \x07 because a hex escape takes in all hex digits that follow,
    // and the "e" of "example" is one. The size is 4 + 8 + 5 + 1 = 18 bytes with the final zero.
    const QByteArray ns1("\x03ns1\x07"
                         "example\x04test\0",
                         18);
    const struct
    {
        QByteArray name;
        std::optional<QByteArray> expected;
    } cases[] = {
        {"ns1.example.test", ns1},
        {"ns1.example.test.", ns1},
        {"ns1..example.test", std::nullopt},
        {".example.test", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {QByteArray(63, 'a') + ".test",
         QByteArray(1, 63) + QByteArray(63, 'a') + bytes("\x04test\0", 6)},
        {QByteArray(64, 'a') + ".test", std::nullopt},
        // 4 labels of 63 bytes: 4 * 64 + 1 = 257 bytes in label form.
        {QByteArray(63, 'a') + '.' + QByteArray(63, 'b') + '.' + QByteArray(63, 'c') + '.' +
             QByteArray(63, 'd'),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.constData());
        EXPECT_EQ(DnsMessage::EncodeDnsName(c.name), c.expected);
    }
}

TEST(DnsMessage, ReadsNamesWithinTheMessageOnly)
{
    // Offset 0: "a.test" in full; offset 8: "www" then a pointer to 0.
    const QByteArray msg = bytes("\x01"
                                 "a\x04test\0\x03www\xC0\x00",
                                 14);
    // The refused pointers fail for different reasons. The forward one leads to a readable name
    // "a" and is still refused, since a pointer has to go back. The backward loop starts at 4 with
    // a valid jump to 0, reads "a" and then meets a pointer at 2 that leads to itself, so checking
    // the first jump alone would not be enough. 0x41 has the top bits 01, which mark neither a
    // plain label nor a pointer.
    const struct
    {
        const char* what;
        QByteArray message;
        int position;
        QString text;
        // Counts the bytes used at the position itself, which is what a caller has to skip. At
        // offset 8, "www" takes 4 bytes and the pointer 2, so the length is 6 although the text
        // goes on with "a.test".
        int length; // -1: refused
    } cases[] = {
        {"plain name", msg, 0, QStringLiteral("a.test"), 8},
        {"label then pointer", msg, 8, QStringLiteral("www.a.test"), 6},
        {"pointer to itself", bytes("\xC0\x00", 2), 0, {}, -1},
        {"pointer forwards",
         bytes("\xC0\x02\x01"
               "a\0",
               5),
         0,
         {},
         -1},
        {"pointer loop backwards",
         bytes("\x01"
               "a\xC0\x02\xC0\x00",
               6),
         4,
         {},
         -1},
        {"pointer cut short",
         bytes("\x01"
               "a\xC0",
               3),
         0,
         {},
         -1},
        {"label past the end",
         bytes("\x05"
               "ab",
               3),
         0,
         {},
         -1},
        {"no zero byte",
         bytes("\x01"
               "a",
               2),
         0,
         {},
         -1},
        {"reserved label type",
         bytes("\x41"
               "a\0",
               3),
         0,
         {},
         -1},
        {"position past the end", msg, 14, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto name = DnsMessage::ReadDnsName(c.message, c.position);
        ASSERT_EQ(name.has_value(), c.length >= 0);
        if (name) {
            EXPECT_EQ(name->text, c.text);
            EXPECT_EQ(name->length, c.length);
        }
    }
}

TEST(DnsMessage, RefusesANameLongerThan255BytesBuiltFromPointers)
{
    // Five labels of 60 bytes chained backwards by pointers: 305 bytes.
    QByteArray msg;
    // No earlier label yet: the first one ends with a zero byte, and the later ones end with a
    // pointer to the label before them.
    int previous = -1;
    for (int i = 0; i < 5; ++i) {
        const int at = int(msg.size());
        msg.append(char(60));
        msg.append(QByteArray(60, char('a' + i)));
        if (previous < 0)
            msg.append('\0');
        else
            msg.append(bytes("\xC0", 1)).append(char(previous));
        // The labels start at 0, 62, 125, 188 and 251, so each offset fits into the low byte of a
        // pointer whose high byte is 0xC0. A sixth label would need a larger high byte to point at
        // the one after 251. All pointers go back, which leaves the total length as the reason for
        // the refusal.
        previous = at;
    }
    EXPECT_FALSE(DnsMessage::ReadDnsName(msg, previous).has_value());
}

// A reply exchanged with an in-process peer that is built to misbehave.
struct HostileCase
{
    const char* what;
    // Gets the query as received, so that a reply can repeat its ID and question or change them on
    // purpose.
    std::function<std::vector<FakeDnsServer::Datagram>(const QByteArray& query)> reply;
    // Return value of the query. It is 0 as well when an accepted reply yields no usable record.
    int expectedError;
    QStringList addresses;
    QStringList nameServers;
};

const QByteArray kOwner("\xC0\x0C", 2); // pointer to the question's name
const QByteArray kAddr1("\xC0\x00\x02\x01", 4);
const QByteArray kAddr2("\xC0\x00\x02\x02", 4);

// The length written into the record can differ from the real data, which is how a case claims
// more bytes than it sends; -1 asks for no such override.
QByteArray aRecord(const QByteArray& data, int dataLength = -1, quint16 klass = 1)
{
    return MakeDnsRecord(kOwner, 1, klass, data, dataLength);
}

QByteArray nsName()
{
    return bytes("\x03ns1\x07"
                 "example\x04test\0",
                 18);
}

TEST(DnsResolver, SurvivesHostileRepliesWithTheRecordsReadSoFar)
{
    using D = FakeDnsServer::Datagram;
    // The data are the primary name, a mailbox name that ends in a pointer to the question, and 20
    // zero bytes for the five 32-bit numbers. The resolver has to step over all of it to reach the
    // NS record behind it.
    const QByteArray soaData =
        nsName() + bytes("\x0ahostmaster\xC0\x0C", 13) + QByteArray(20, '\0');
    // The numbers after the query are the header flags, the answer count and the authority count.
    // 0x8180 is a normal reply, 0x8380 adds the truncation bit and 0x8183 carries response code 3,
    // a name that does not exist.
    const HostileCase cases[] = {
        {"plain answer",
         [](const QByteArray& q) {
             return std::vector<D>{
                 {MakeDnsReply(q, 0x8180, 2, 0, aRecord(kAddr1) + aRecord(kAddr2))}};
         },
         0,
         {QStringLiteral("192.0.2.1"), QStringLiteral("192.0.2.2")},
         {}},
        {"owner pointer loop",
         [](const QByteArray& q) {
             // With the question repeated, the first record starts where the query ends. For
             // host.example.test that is 12 + 19 + 4 = 35, so the owner name is C0 23 at offset
             // 35, a pointer to itself.
             const int at = int(q.size());
             QByteArray loop = bytes("\xC0", 1) + char(at);
             return std::vector<D>{
                 {MakeDnsReply(q, 0x8180, 1, 0, MakeDnsRecord(loop, 1, 1, kAddr1))}};
         },
         0,
         {},
         {}},
        {"owner pointer past the end",
         [](const QByteArray& q) {
             // C3 FF points to offset 0x3FF = 1023, far behind the end of this short reply.
             return std::vector<D>{{MakeDnsReply(
                 q, 0x8180, 1, 0, MakeDnsRecord(bytes("\xC3\xFF", 2), 1, 1, kAddr1))}};
         },
         0,
         {},
         {}},
        {"data length past the end",
         [](const QByteArray& q) {
             // The second record claims 400 bytes of data but has 4. Reading stops there and the
             // first address is kept.
             return std::vector<D>{
                 {MakeDnsReply(q, 0x8180, 2, 0, aRecord(kAddr1) + aRecord(kAddr2, 400))}};
         },
         0,
         {QStringLiteral("192.0.2.1")},
         {}},
        {"A record of five bytes is skipped whole",
         [](const QByteArray& q) {
             // An A record needs exactly 4 bytes of data. The one with 5 gives no address, and its
             // stated length still leads to the next record.
             return std::vector<D>{
                 {MakeDnsReply(q, 0x8180, 2, 0, aRecord(kAddr1 + 'x') + aRecord(kAddr2))}};
         },
         0,
         {QStringLiteral("192.0.2.2")},
         {}},
        {"A record of another class",
         [](const QByteArray& q) {
             return std::vector<D>{
                 {MakeDnsReply(q, 0x8180, 2, 0, aRecord(kAddr1, -1, 3) + aRecord(kAddr2))}};
         },
         0,
         {QStringLiteral("192.0.2.2")},
         {}},
        {"wrong ID first",
         [](const QByteArray& q) {
             QByteArray wrong = MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr1));
             // Flipping bits makes the ID differ from the query's whatever its value is. The
             // resolver has to drop this datagram and go on waiting for the good one.
             wrong[0] = char(wrong[0] ^ 0x5A);
             return std::vector<D>{{wrong}, {MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr2))}};
         },
         0,
         {QStringLiteral("192.0.2.2")},
         {}},
        {"query echoed back first",
         [](const QByteArray& q) {
             // The echoed query has the right ID and question but lacks the response bit, so that
             // bit has to be checked as well.
             return std::vector<D>{{q}, {MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr2))}};
         },
         0,
         {QStringLiteral("192.0.2.2")},
         {}},
        {"another question first",
         [](const QByteArray& q) {
             QByteArray other = MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr1));
             // Byte 12 is the length of the first label and byte 13 its first letter. The flip
             // turns "h" (0x68) into "i" (0x69), so the question differs even when case is
             // ignored.
             other[13] = char(other[13] ^ 0x01);
             return std::vector<D>{{other}, {MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr2))}};
         },
         0,
         {QStringLiteral("192.0.2.2")},
         {}},
        {"reply from another port first",
         [](const QByteArray& q) {
             // The flag makes the fake server send this datagram from another port. Its content
             // would be accepted, so the sender's port is the one thing that gives it away.
             return std::vector<D>{{MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr1)), true},
                                   {MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr2))}};
         },
         0,
         {QStringLiteral("192.0.2.2")},
         {}},
        {"reply only from another port",
         [](const QByteArray& q) {
             return std::vector<D>{{MakeDnsReply(q, 0x8180, 1, 0, aRecord(kAddr1)), true}};
         },
         ETIMEDOUT,
         {},
         {}},
        {"truncated reply keeps whole records",
         [](const QByteArray& q) {
             QByteArray r = MakeDnsReply(q, 0x8380, 2, 0, aRecord(kAddr1) + aRecord(kAddr2));
             // The cut takes the last two bytes of the second address while the header still
             // counts two records. The first record is complete and is kept.
             r.chop(2);
             return std::vector<D>{{r}};
         },
         0,
         {QStringLiteral("192.0.2.1")},
         {}},
        {"SOA then NS in the authority section",
         [soaData](const QByteArray& q) {
             return std::vector<D>{{MakeDnsReply(q, 0x8180, 0, 2,
                                                 MakeDnsRecord(kOwner, 6, 1, soaData) +
                                                     MakeDnsRecord(kOwner, 2, 1, nsName()))}};
         },
         0,
         {},
         {QStringLiteral("ns1.example.test")}},
        {"NS name running past its data",
         [](const QByteArray& q) {
             // The name needs 18 bytes, but the record claims 4, which cover just the label "ns1".
             // The name must not be read on into bytes outside the record's data.
             return std::vector<D>{
                 {MakeDnsReply(q, 0x8180, 0, 1, MakeDnsRecord(kOwner, 2, 1, nsName(), 4))}};
         },
         0,
         {},
         {}},
        {"name error",
         [](const QByteArray& q) { return std::vector<D>{{MakeDnsReply(q, 0x8183, 0, 0, {})}}; },
         0,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDnsServer server(c.reply);
        DnsQueryOptions options;
        options.port = server.port();
        // The case that is meant to time out waits its full limit, so that limit is short; the
        // others get ample time on a slow machine.
        options.timeoutMs = c.expectedError == ETIMEDOUT ? 500 : 5000;
        QStringList addresses;
        QStringList nameServers;
        EXPECT_EQ(QueryDnsServer(QStringLiteral("Host.Example.Test"), QStringLiteral("127.0.0.1"),
                                 addresses, nameServers, options),
                  c.expectedError);
        EXPECT_EQ(addresses, c.addresses);
        EXPECT_EQ(nameServers, c.nameServers);
    }
}

TEST(DnsResolver, SendsOneLowerCaseQuestionForAnAddress)
{
    QByteArray seen;
    FakeDnsServer server([&seen](const QByteArray& q) {
        seen = q;
        return std::vector<FakeDnsServer::Datagram>{{MakeDnsReply(q, 0x8180, 0, 0, {})}};
    });
    DnsQueryOptions options;
    options.port = server.port();
    QStringList addresses;
    QStringList nameServers;
    ASSERT_EQ(QueryDnsServer(QStringLiteral("WWW.Example.TEST"), QStringLiteral("127.0.0.1"),
                             addresses, nameServers, options),
              0);
    // A header of 12 bytes, the name in 18, and 2 bytes each for type and class; a further record
    // would make the query longer.
    ASSERT_EQ(seen.size(), 12 + 18 + 4);
    // The comparison starts after the two ID bytes, which are not fixed. The expected bytes ask
    // for recursion and count one question and no records of other kinds.
    EXPECT_EQ(seen.mid(2, 10), bytes("\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    EXPECT_EQ(seen.mid(12), bytes("\x03www\x07"
                                  "example\x04test\0\0\x01\0\x01",
                                  22));
}

TEST(DnsResolver, RefusesNamesThatCannotBeSent)
{
    QStringList addresses;
    QStringList nameServers;
    // The first name has an empty label and the second a single label of 300 letters, over the
    // limit of 63. No fake server is started, because the names have to be refused before a query
    // goes out.
    for (const QString& name : {QStringLiteral("a..test"), QString(300, u'a')}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(QueryDnsServer(name, QStringLiteral("127.0.0.1"), addresses, nameServers),
                  EINVAL);
    }
    EXPECT_TRUE(addresses.isEmpty());
}

} // namespace
