#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

/// The few pieces of the DNS message format (RFC 1035 section 4) that the
/// resolver's own UDP client needs: a name in label form, one A question,
/// and a reply read strictly within its received bytes.
namespace DnsMessage {

inline constexpr int kHeaderSize = 12;
inline constexpr int kMaxNameBytes = 255; ///< RFC 1035 2.3.4, in label form
inline constexpr int kMaxLabelBytes = 63; ///< RFC 1035 2.3.4
inline constexpr int kMaxPointerJumps = 32;
inline constexpr quint16 kTypeA = 1;
inline constexpr quint16 kTypeNs = 2;
inline constexpr quint16 kClassIn = 1;

/// The dotted name in label form, ended by the zero byte. One final "." is
/// allowed; an empty label, a label over 63 bytes or a name over 255 bytes
/// gives nothing.
std::optional<QByteArray> EncodeDnsName(QByteArrayView dottedName);

/// A name read from a message: its dotted text (no final ".") and the
/// bytes it occupies at the position where reading started.
struct ReadName
{
    QString text;
    int length = 0;
};

/// Reads the name at `position`. Compression pointers must point backwards
/// (at most 32 jumps); every byte read lies inside the message and the name
/// is at most 255 bytes. Nothing when the name breaks any of these rules.
std::optional<ReadName> ReadDnsName(QByteArrayView message, int position);

/// A standard query with the recursion-desired bit and one question.
QByteArray BuildQuery(quint16 id, QByteArrayView encodedName, quint16 type);

/// What a reply to an A query holds for the resolver.
struct Reply
{
    QStringList addresses;   ///< A records of class IN, in answer order
    QStringList nameServers; ///< NS records of the authority section
    bool truncated = false;  ///< TC was set; only the records that fit are read
    int responseCode = 0;
};

/// Reads a reply to `query`. Nothing when the datagram is not the answer to
/// it (another ID, not a response, another question); otherwise the
/// records read until the end or the first malformed record.
std::optional<Reply> ParseReply(QByteArrayView reply, QByteArrayView query);

} // namespace DnsMessage
