/*
 * Builds and reads DNS messages in wire form without doing any network I/O. EncodeDnsName's output
 * goes into BuildQuery; ParseReply later takes that same query to recognise its answer, then walks
 * the answer and authority records. Each record is bounds-checked by readRecordHead before its
 * data is touched, and names go through ReadDnsName, which follows compression pointers. No state
 * is kept between calls.
 */
#include "lookup/DnsMessage.h"

#include "platform/Windows1252Codec.h"

namespace DnsMessage {
namespace {

quint16 read16(QByteArrayView bytes, int at)
{
    // Most significant byte first, so 0x01 0x00 reads as 256. The unsigned casts stop bytes from
    // 0x80 up from being sign-extended into the high half. The caller must have checked that at +
    // 1 lies inside the view.
    return static_cast<quint16>((static_cast<unsigned char>(bytes[at]) << 8) |
                                static_cast<unsigned char>(bytes[at + 1]));
}

void append16(QByteArray& out, quint16 value)
{
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value & 0xFF));
}

bool sameNameBytes(QByteArrayView a, QByteArrayView b)
{
    // Servers may echo the question in another letter case (RFC 4343).
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Label lengths are at most 63, below 'A' (65), so folding the whole question changes no
        // length byte.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

struct RecordHead
{
    quint16 type = 0;
    quint16 klass = 0;
    int dataStart = 0;
    int dataLength = 0;
};

/// The owner name and the fixed fields of the record at `pos`; nothing when
/// any of it, or its data, runs past the end.
std::optional<RecordHead> readRecordHead(QByteArrayView msg, int pos)
{
    const auto owner = ReadDnsName(msg, pos);
    if (!owner)
        return std::nullopt;
    const int fixed = pos + owner->length;
    // Ten fixed bytes follow the owner: type 2, class 2, TTL 4 and data length 2, which puts the
    // length at offset 8.
    if (fixed + 10 > msg.size())
        return std::nullopt;
    RecordHead head;
    head.type = read16(msg, fixed);
    head.klass = read16(msg, fixed + 2);
    head.dataLength = read16(msg, fixed + 8);
    head.dataStart = fixed + 10;
    if (head.dataStart + head.dataLength > msg.size())
        return std::nullopt;
    return head;
}

QString dottedAddress(QByteArrayView msg, int at)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(static_cast<unsigned char>(msg[at]))
        .arg(static_cast<unsigned char>(msg[at + 1]))
        .arg(static_cast<unsigned char>(msg[at + 2]))
        .arg(static_cast<unsigned char>(msg[at + 3]));
}

} // namespace

std::optional<QByteArray> EncodeDnsName(QByteArrayView dottedName)
{
    QByteArrayView name = dottedName;
    if (name.endsWith('.'))
        name.chop(1);
    if (name.isEmpty())
        return std::nullopt;
    QByteArray out;
    qsizetype start = 0;
    // Running while start equals the size catches an empty last label: "a.." loses one dot, and
    // the pass at position 2 finds length 0. "example.com" becomes 7 example 3 com 0, 13 bytes in
    // total.
    while (start <= name.size()) {
        qsizetype dot = name.indexOf('.', start);
        if (dot < 0)
            dot = name.size();
        const qsizetype length = dot - start;
        if (length == 0 || length > kMaxLabelBytes)
            return std::nullopt;
        out.append(static_cast<char>(length));
        out.append(name.sliced(start, length));
        start = dot + 1;
    }
    out.append('\0');
    if (out.size() > kMaxNameBytes)
        return std::nullopt;
    return out;
}

std::optional<ReadName> ReadDnsName(QByteArrayView message, int position)
{
    QByteArray labels;
    int pos = position;
    int length = -1; // set at the first pointer
    int jumps = 0;
    int wireBytes = 0;
    while (true) {
        if (pos < 0 || pos >= message.size())
            return std::nullopt;
        const int byte = static_cast<unsigned char>(message[pos]);
        if (byte == 0) {
            // Without a pointer the name occupies its labels plus the zero byte. After a jump the
            // length is already fixed, because these bytes belong to another place in the message.
            if (length < 0)
                length = pos + 1 - position;
            break;
        }
        if (byte >= 0xC0) {
            if (pos + 1 >= message.size() || ++jumps > kMaxPointerJumps)
                return std::nullopt;
            // The low six bits and the next byte form an offset from the message start: 0xC0 0x0C
            // points to 12, the first byte after the header.
            const int target = ((byte & 0x3F) << 8) | static_cast<unsigned char>(message[pos + 1]);
            // Only backwards: a name cannot start after the place that
            // refers to it, which also rules out every loop.
            if (target >= pos)
                return std::nullopt;
            if (length < 0)
                length = pos + 2 - position;
            pos = target;
            continue;
        }
        if (byte > kMaxLabelBytes || pos + 1 + byte > message.size())
            return std::nullopt; // 0x40 and 0x80 label types are not in use
        // Counts each label with its length byte; the + 1 below reserves room for the final zero.
        // Labels reached through pointers count too, so compression cannot stretch a name beyond
        // the limit.
        wireBytes += byte + 1;
        if (wireBytes + 1 > kMaxNameBytes)
            return std::nullopt;
        if (!labels.isEmpty())
            labels.append('.');
        labels.append(message.sliced(pos + 1, byte));
        pos += byte + 1;
    }
    return ReadName{Windows1252Codec::decode(labels), length};
}

QByteArray BuildQuery(quint16 id, QByteArrayView encodedName, quint16 type)
{
    QByteArray out;
    out.reserve(kHeaderSize + encodedName.size() + 4);
    append16(out, id);
    out.append(char(0x01)); // RD
    out.append(char(0x00));
    append16(out, 1); // QDCOUNT
    append16(out, 0);
    append16(out, 0);
    append16(out, 0);
    out.append(encodedName);
    append16(out, type);
    append16(out, kClassIn);
    return out;
}

std::optional<Reply> ParseReply(QByteArrayView reply, QByteArrayView query)
{
    if (reply.size() < kHeaderSize || query.size() < kHeaderSize)
        return std::nullopt;
    const quint16 flags = read16(reply, 2);
    const bool isResponse = (flags & 0x8000) != 0;
    if (read16(reply, 0) != read16(query, 0) || !isResponse || read16(reply, 4) != 1)
        return std::nullopt;
    // The reply must repeat name, type and class uncompressed straight after its header, which
    // also fixes where the records start.
    const QByteArrayView question = query.sliced(kHeaderSize);
    if (reply.size() < kHeaderSize + question.size() ||
        !sameNameBytes(reply.sliced(kHeaderSize, question.size()), question))
        return std::nullopt;

    Reply out;
    out.truncated = (flags & 0x0200) != 0;
    out.responseCode = flags & 0x000F;
    const int answers = read16(reply, 6);
    const int authorities = read16(reply, 8);
    int pos = kHeaderSize + int(question.size());
    // Every record is skipped by its RDLENGTH (RFC 1035 4.1.3), whatever
    // its type; a malformed one ends the reading with what was read.
    for (int i = 0; i < answers + authorities; ++i) {
        const auto head = readRecordHead(reply, pos);
        if (!head)
            break;
        if (i < answers) {
            // dottedAddress reads four bytes unchecked, so the length test must come first. Other
            // answer types, such as CNAME, are passed over.
            if (head->type == kTypeA && head->klass == kClassIn && head->dataLength == 4)
                out.addresses.append(dottedAddress(reply, head->dataStart));
        } else if (head->type == kTypeNs) {
            // Cutting the view at the end of this record keeps labels from running into the next
            // one, while backward pointers can still reach earlier names.
            const auto data = reply.first(head->dataStart + head->dataLength);
            const auto host = ReadDnsName(data, head->dataStart);
            if (host && head->dataStart + host->length <= data.size())
                out.nameServers.append(host->text);
        }
        pos = head->dataStart + head->dataLength;
    }
    return out;
}

} // namespace DnsMessage
