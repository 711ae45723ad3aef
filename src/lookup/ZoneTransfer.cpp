/*
 * Fetches a whole DNS zone over one TCP connection and words DNS response codes for the user.
 * run() checks the address and zone name, sends one query, then alternates between reading a
 * two-byte length and the message it announces. Records gather in the caller's vector until a
 * second SOA record closes the zone. Connection's calls return 0 or an errno value, and the first
 * failure ends the loop in run().
 */
#include "lookup/ZoneTransfer.h"

#include "lookup/DnsMessage.h"
#include "lookup/DnsResolver.h"
#include "lookup/TcpConnect.h"
#include "platform/Windows1252Codec.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::generic_category().message(error));
}

/// One TCP connection with every wait bounded by one deadline.
class Connection final
{
public:
    // The deadline is copied as a timer already running, so connect, send and reads draw on one
    // time budget. The cancel flag is not owned and must outlive the connection.
    Connection(const QDeadlineTimer& deadline, const std::atomic<bool>* cancel)
        : m_deadline(deadline), m_cancel(cancel)
    {
    }
    ~Connection()
    {
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// 0 or an errno value.
    int open(const sockaddr_in& peer)
    {
        return ConnectTcpWithDeadline(peer, m_deadline, m_cancel, m_fd);
    }

    int sendAll(const QByteArray& bytes)
    {
        return SendAllOnSocket(m_fd, bytes, m_deadline, m_cancel);
    }

    /// Reads exactly `count` bytes; ECONNRESET when the peer closes first.
    int readExactly(qsizetype count, QByteArray& out)
    {
        out.resize(count);
        qsizetype got = 0;
        // recv has no deadline of its own, so the time bound relies on a descriptor that does not
        // block: EAGAIN leads to the bounded wait, then to another try. A count of 0 skips the
        // loop and succeeds with an empty buffer.
        while (got < count) {
            const ssize_t n = ::recv(m_fd, out.data() + got, size_t(count - got), 0);
            if (n > 0) {
                got += n;
                continue;
            }
            if (n == 0)
                return ECONNRESET;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return errno;
            if (const int waited = wait(POLLIN); waited != 0)
                return waited;
        }
        return 0;
    }

private:
    int wait(short events) { return WaitForSocket(m_fd, events, m_deadline, m_cancel); }

    int m_fd = -1;
    QDeadlineTimer m_deadline;
    const std::atomic<bool>* m_cancel;
};

// Reads big-endian; the caller ensures that `at + 1` is inside the array. The casts keep bytes
// from 0x80 up from being sign-extended: 0x01 0x2C gives 300.
quint16 read16(const QByteArray& bytes, int at)
{
    return static_cast<quint16>((static_cast<unsigned char>(bytes[at]) << 8) |
                                static_cast<unsigned char>(bytes[at + 1]));
}

// The prefix leaves out its own two bytes and can express at most 65535.
QByteArray lengthPrefixed(const QByteArray& message)
{
    QByteArray out;
    out.append(static_cast<char>((message.size() >> 8) & 0xFF));
    out.append(static_cast<char>(message.size() & 0xFF));
    return out + message;
}

} // namespace

QString DnsResponseCodeText(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("DNS server unable to interpret format.");
    case 2:
        return QStringLiteral("DNS server failure.");
    case 3:
        return QStringLiteral("DNS name does not exist.");
    case 4:
        return QStringLiteral("DNS request not supported by name server.");
    case 5:
        return QStringLiteral("DNS operation refused.");
    case 9:
        return QStringLiteral("DNS server not authoritative for zone.");
    default:
        return QStringLiteral("DNS server returned error code %1.").arg(code);
    }
}

ZoneTransfer::ZoneTransfer(QString serverAddress, quint16 port)
    : m_server(std::move(serverAddress)), m_port(port)
{
}

// `records` must come in empty: it is not cleared here, and the check for the opening SOA looks at
// index 0.
bool ZoneTransfer::run(const QString& zone, std::vector<DnsRecord>& records, QString& errorText)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(m_port);
    if (::inet_pton(AF_INET, m_server.toLatin1().constData(), &peer.sin_addr) != 1) {
        errorText = errnoText(EHOSTUNREACH);
        return false;
    }
    const auto name = DnsMessage::EncodeDnsName(Windows1252Codec::encode(DnsQueryName(zone)));
    if (!name) {
        errorText = errnoText(EINVAL);
        return false;
    }
    const auto id = static_cast<quint16>(QRandomGenerator::system()->generate());
    const QByteArray query = DnsMessage::BuildQuery(id, *name, DnsRecordType::kAxfr);

    // A negative limit times out at once rather than waiting without end.
    Connection connection(QDeadlineTimer(std::max(0, m_timeoutMs)), m_cancel);
    int error = connection.open(peer);
    if (error == 0)
        error = connection.sendAll(lengthPrefixed(query));
    qsizetype received = 0;
    int soaSeen = 0;
    QByteArray prefix;
    QByteArray message;
    while (error == 0) {
        error = connection.readExactly(2, prefix);
        if (error != 0)
            break;
        const quint16 length = read16(prefix, 0);
        received += 2 + length;
        // Checked before the body is read, so a message that would pass the cap never gets a
        // buffer.
        if (received > kMaxReplyBytes) {
            errorText =
                QStringLiteral("The zone transfer is larger than %1 bytes.").arg(kMaxReplyBytes);
            return false;
        }
        error = connection.readExactly(length, message);
        if (error != 0)
            break;
        // Every message of the transfer answers our query (RFC 5936 2.2).
        if (message.size() < DnsMessage::kHeaderSize || read16(message, 0) != id ||
            !(static_cast<unsigned char>(message[2]) & 0x80)) {
            errorText = QStringLiteral("The server sent a reply that is not an answer.");
            return false;
        }
        if (const int rcode = DnsResponseCode(message); rcode != 0) {
            errorText = DnsResponseCodeText(rcode);
            return false;
        }
        // Marks where this message's records start, so the loop below does not count an SOA from
        // an earlier message again.
        const std::size_t before = records.size();
        if (!ParseDnsAnswer(message, records)) {
            errorText = DnsResponseCodeText(1);
            return false;
        }
        if (records.size() > std::size_t(kMaxRecords)) {
            errorText =
                QStringLiteral("The zone transfer has more than %1 records.").arg(kMaxRecords);
            return false;
        }
        for (std::size_t i = before; i < records.size(); ++i) {
            if (i == 0 && records[i].type != DnsRecordType::kSoa) {
                errorText = QStringLiteral("The zone transfer does not begin with its SOA record.");
                return false;
            }
            // The count outlives each message because the two SOA records may arrive in different
            // ones. With SOA, NS, A, SOA at indices 0 to 3, the second SOA is at 3 and the vector
            // is cut to 4 records, dropping whatever followed.
            if (records[i].type == DnsRecordType::kSoa && ++soaSeen == 2) {
                records.resize(i + 1); // the closing SOA ends the zone
                return true;
            }
        }
    }
    // Reached only with an error set. A close before the first length prefix gets the plain system
    // text; after one, the transfer had begun and is reported as cut short.
    errorText = error == ECONNRESET && received > 0
                    ? QStringLiteral("The server ended the zone transfer before its end.")
                    : errnoText(error);
    return false;
}
