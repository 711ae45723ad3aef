/*
 * Sends one ICMP echo request over IPv4 and waits for the matching reply. LoadIcmpFunctions probes
 * which kind of socket opens and records it in a table; SendIcmpEcho needs that filled table and
 * opens a new socket from it on each call. It hands received packets to readPacket until one
 * matches, the time runs out or the cancel flag is set. Concurrent calls draw their sequence
 * numbers from one shared counter.
 */
#include "lookup/IcmpEcho.h"

#include "lookup/DnsResolver.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <system_error>

namespace {

constexpr int kDataBytes = 32;
constexpr char kDataByte = 'E';
constexpr int kHeaderBytes = 8;
// The longest single wait in poll, so that a set cancel flag is noticed within about 100 ms even
// when no packet arrives.
constexpr int kSliceMs = 100;

int systemOpener(int socketType)
{
    return ::socket(AF_INET, socketType | SOCK_CLOEXEC, IPPROTO_ICMP);
}

/// The Internet checksum (RFC 1071).
quint16 checksum(const unsigned char* data, std::size_t length)
{
    quint32 sum = 0;
    for (std::size_t i = 0; i + 1 < length; i += 2)
        sum += quint32(data[i] << 8 | data[i + 1]);
    if (length % 2)
        sum += quint32(data[length - 1] << 8);
    // Carries above the low 16 bits are added back until none remain: 0x1FFFE becomes 0xFFFE + 1 =
    // 0xFFFF, whose complement is 0.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

/// Sequence numbers of this process, so that concurrent echoes over raw
/// sockets (which all see every ICMP packet) tell their replies apart.
quint16 nextSequence()
{
    static std::atomic<quint16> sequence{0};
    // Wraps from 65535 to 0; until then the atomic increment gives each caller a different number.
    return ++sequence;
}

std::array<unsigned char, kHeaderBytes + kDataBytes> echoRequest(quint16 id, quint16 sequence)
{
    std::array<unsigned char, kHeaderBytes + kDataBytes> packet{};
    packet[0] = ICMP_ECHO;
    packet[4] = static_cast<unsigned char>(id >> 8);
    packet[5] = static_cast<unsigned char>(id & 0xFF);
    packet[6] = static_cast<unsigned char>(sequence >> 8);
    packet[7] = static_cast<unsigned char>(sequence & 0xFF);
    std::fill(packet.begin() + kHeaderBytes, packet.end(), static_cast<unsigned char>(kDataByte));
    // The sum must be taken while bytes 2 and 3 are still zero; it is stored there afterwards,
    // high byte first.
    const quint16 sum = checksum(packet.data(), packet.size());
    packet[2] = static_cast<unsigned char>(sum >> 8);
    packet[3] = static_cast<unsigned char>(sum & 0xFF);
    return packet;
}

class FdGuard final
{
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

enum class Match
{
    Other,   ///< not the reply to this request
    Reply,   ///< the reply, data unchanged
    Altered, ///< the reply, data changed
};

/// Reads one received packet. A raw socket delivers the IP header first;
/// a datagram socket has already matched the identifier.
Match readPacket(const unsigned char* data, std::size_t length, bool raw, quint16 id,
                 quint16 sequence)
{
    if (raw) {
        if (length < 20)
            return Match::Other;
        // The low four bits of the first byte give the IP header's length in 32-bit words: 0x45
        // gives 5 * 4 = 20 bytes, and IP options make it longer.
        const std::size_t ipHeader = std::size_t(data[0] & 0x0F) * 4;
        if (ipHeader < 20 || length < ipHeader)
            return Match::Other;
        data += ipHeader;
        length -= ipHeader;
    }
    if (length < kHeaderBytes || data[0] != ICMP_ECHOREPLY)
        return Match::Other;
    const quint16 gotId = static_cast<quint16>(data[4] << 8 | data[5]);
    const quint16 gotSequence = static_cast<quint16>(data[6] << 8 | data[7]);
    // The identifier is compared only for raw sockets, because Linux puts its own into requests
    // sent over a datagram ICMP socket.
    if ((raw && gotId != id) || gotSequence != sequence)
        return Match::Other;
    // A reply that is shorter or longer than the request counts as altered too, even if every data
    // byte it has is right.
    const bool unchanged = length == std::size_t(kHeaderBytes + kDataBytes) &&
                           std::all_of(data + kHeaderBytes, data + length, [](unsigned char c) {
                               return c == static_cast<unsigned char>(kDataByte);
                           });
    return unchanged ? Match::Reply : Match::Altered;
}

} // namespace

bool LoadIcmpFunctions(IcmpFunctions& table, IcmpFunctions::SocketOpener opener)
{
    table = IcmpFunctions();
    if (!opener)
        opener = systemOpener;
    int lastError = 0;
    // The unprivileged kind is tried first. The probe socket is closed at once, as only the opener
    // and type are kept; when both kinds fail, the message gives the error of the raw one.
    for (const int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int fd = opener(type);
        if (fd >= 0) {
            ::close(fd);
            table.open = opener;
            table.socketType = type;
            return true;
        }
        lastError = errno;
    }
    table.failure =
        QStringLiteral("Ping is not available: this user may not open ICMP sockets (%1).")
            .arg(QString::fromLocal8Bit(std::generic_category().message(lastError)));
    return false;
}

bool SendIcmpEcho(const QString& address, const IcmpFunctions& table, IcmpEchoReply& reply,
                  quint8 ttl, int timeoutMs, const std::atomic<bool>* cancel)
{
    reply = IcmpEchoReply();
    if (table.isEmpty()) {
        reply.status = ENOSYS;
        return false;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    if (!ResolvePeerIpv4(address, peer.sin_addr)) {
        reply.status = EHOSTUNREACH;
        return false;
    }
    // The guard closes the socket on every return below.
    FdGuard socket(table.open(table.socketType));
    if (socket.fd() < 0) {
        reply.status = errno;
        return false;
    }
    const int hops = ttl;
    ::setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &hops, sizeof(hops));
    const bool raw = table.socketType == SOCK_RAW;
    const auto id = static_cast<quint16>(QRandomGenerator::global()->generate());
    const quint16 sequence = nextSequence();
    const auto packet = echoRequest(id, sequence);

    QElapsedTimer elapsed;
    elapsed.start();
    if (::sendto(socket.fd(), packet.data(), packet.size(), MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) < 0) {
        reply.status = errno;
        return false;
    }
    // The waiting time starts after the send, while the measured round trip includes the send
    // call.
    const QDeadlineTimer deadline(timeoutMs);
    std::array<unsigned char, 1024> buffer{};
    while (true) {
        if (cancel && cancel->load()) {
            reply.status = ECANCELED;
            return false;
        }
        const qint64 left = deadline.remainingTime();
        if (left <= 0) {
            reply.status = ETIMEDOUT;
            return false;
        }
        pollfd pfd{socket.fd(), POLLIN, 0};
        // A slice without a packet, or a poll interrupted by a signal, goes back to the top, where
        // the cancel flag and the deadline are checked again.
        if (::poll(&pfd, 1, int(std::min<qint64>(left, kSliceMs))) <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t got = ::recvfrom(socket.fd(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                                       reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Packets from other senders, which a raw socket also receives, are skipped without
        // extending the deadline.
        if (got <= 0 || from.sin_addr.s_addr != peer.sin_addr.s_addr)
            continue;
        const Match match = readPacket(buffer.data(), std::size_t(got), raw, id, sequence);
        if (match == Match::Other)
            continue;
        std::array<char, INET_ADDRSTRLEN> text{};
        ::inet_ntop(AF_INET, &from.sin_addr, text.data(), text.size());
        reply.address = QString::fromLatin1(text.data());
        reply.roundTripMs = int(elapsed.elapsed());
        // Altered data ends the wait as well: address and time are filled in, but the status is
        // EPROTO and the result false.
        reply.status = match == Match::Reply ? 0 : EPROTO;
        return match == Match::Reply;
    }
}
