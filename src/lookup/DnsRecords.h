#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

/// One resource record as the network tests read it (RFC 1035 section 3.2):
/// the fields of the types they show, the rest left empty.
struct DnsRecord
{
    QString owner;
    quint16 type = 0;
    quint32 ttl = 0;
    QString address;        ///< A: the dotted address
    QString target;         ///< MX exchanger, NS server, CNAME target, SOA primary server
    quint16 preference = 0; ///< MX
    QStringList texts;      ///< TXT: the character strings in order
    QString admin;          ///< SOA: the mailbox of the zone's administrator
    quint32 serial = 0;     ///< SOA
    quint32 refresh = 0;    ///< SOA
    quint32 retry = 0;      ///< SOA
    quint32 expire = 0;     ///< SOA
    quint32 minimum = 0;    ///< SOA: the zone's default TTL
};

/// The record types the network tests ask for or show.
namespace DnsRecordType {
inline constexpr quint16 kA = 1;
inline constexpr quint16 kNs = 2;
inline constexpr quint16 kCname = 5;
inline constexpr quint16 kSoa = 6;
inline constexpr quint16 kMx = 15;
inline constexpr quint16 kTxt = 16;
inline constexpr quint16 kAxfr = 252;
} // namespace DnsRecordType

/// Which resolver answers: the system's configuration when `server` is
/// empty, else that IPv4 server at `port` (tests use a loopback peer).
struct DnsRecordTarget
{
    QString server;
    quint16 port = 53;
};

/// Asks the resolver for the records of one type (UDP, falling back to TCP
/// when the answer is truncated, as the system resolver does) and appends
/// the answer section. The resolver state is the calling thread's own.
/// Returns 0 on an answer, else the resolver's h_errno value (HOST_NOT_FOUND,
/// NO_DATA, TRY_AGAIN, NO_RECOVERY) or -1 for a name or server that cannot
/// be used.
int QueryDnsRecords(const QString& name, quint16 type, std::vector<DnsRecord>& records,
                    const DnsRecordTarget& target = {});

/// Reads the answer section of one whole DNS message and appends its
/// records. False when the message does not parse; records read before a
/// malformed one are kept.
bool ParseDnsAnswer(QByteArrayView message, std::vector<DnsRecord>& records);

/// The response code of a DNS message header (RFC 1035 4.1.1), -1 when the
/// message is shorter than a header.
int DnsResponseCode(QByteArrayView message);
