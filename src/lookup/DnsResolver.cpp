/*
 * Resolves host names to IPv4 addresses and back, and finds name servers. ResolveIpv4 chooses the
 * path: with no server it uses the system's getaddrinfo, otherwise QueryDnsServer sends its own
 * UDP query, built and parsed by DnsMessage. awaitReply does the waiting for that query and
 * watches the caller's cancel flag. Reverse lookups and ListNameServers go through system and
 * libresolv calls, which do not look at that flag.
 */
#include "lookup/DnsResolver.h"

#include "foundation/IdnEncoding.h"
#include "lookup/DnsMessage.h"
#include "platform/Windows1252Codec.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Larger than any UDP datagram, so recv does not cut a reply short.
constexpr int kReceiveBufferSize = 65536;
// Upper bound for one poll, so a cancel request is noticed within about a tenth of a second.
constexpr int kPollSliceMs = 100;

/// Closes the descriptor when the scope ends.
class SocketGuard final
{
public:
    // Takes ownership of fd. A negative value from a failed socket call is accepted and left alone
    // by the destructor.
    explicit SocketGuard(int fd) : m_fd(fd) {}
    ~SocketGuard()
    {
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
        }
    }
    SocketGuard(const SocketGuard&) = delete;
    SocketGuard& operator=(const SocketGuard&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool parseIpv4(const QString& text, in_addr& out)
{
    const QByteArray bytes = text.toLatin1();
    return ::inet_pton(AF_INET, bytes.constData(), &out) == 1;
}

QString ipv4Text(const in_addr& address)
{
    std::array<char, INET_ADDRSTRLEN> buffer{};
    if (!::inet_ntop(AF_INET, &address, buffer.data(), buffer.size()))
        return QString();
    return QString::fromLatin1(buffer.data());
}

bool cancelled(const DnsQueryOptions& options)
{
    // A null flag means the query cannot be cancelled.
    return options.cancel && options.cancel->load();
}

/// Waits for the reply that matches the query; other datagrams are read and
/// dropped until the deadline.
int awaitReply(int fd, const QByteArray& query, const DnsQueryOptions& options,
               DnsMessage::Reply& reply)
{
    // One deadline covers the whole wait, so unrelated datagrams cannot prolong it.
    QDeadlineTimer deadline(options.timeoutMs);
    std::vector<char> buffer(kReceiveBufferSize);
    while (true) {
        if (cancelled(options))
            return ECANCELED;
        const int left = int(deadline.remainingTime());
        if (left <= 0)
            return ETIMEDOUT;
        pollfd pfd{fd, POLLIN, 0};
        // With 250 ms left this waits at most 100; with 30 ms left, at most 30.
        const int ready = ::poll(&pfd, 1, std::min(left, kPollSliceMs));
        if (ready < 0 && errno != EINTR)
            return errno;
        if (ready <= 0)
            continue;
        // poll can report a datagram that the kernel then drops, for instance over a bad checksum;
        // without MSG_DONTWAIT recv could block past the deadline and the cancel flag.
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return errno; // ECONNREFUSED: nobody listens at the server's port
        }
        const auto parsed =
            DnsMessage::ParseReply(QByteArrayView(buffer.data(), got), QByteArrayView(query));
        if (parsed) {
            reply = *parsed;
            return 0;
        }
    }
}

} // namespace

QString DnsQueryName(const QString& name)
{
    QString encoded;
    if (EncodeIdnDomain(name, encoded))
        return encoded;
    QString out = name;
    // Fallback when the IDN encoder declines the name: ASCII capitals move by 32 to lower case and
    // other characters stay as they are, whatever the locale.
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

int GetSystemNameServers(QStringList& list)
{
    list.clear();
    struct __res_state state;
    std::memset(&state, 0, sizeof(state));
    if (::res_ninit(&state) != 0)
        return 0;
    for (int i = 0; i < state.nscount && i < MAXNS; ++i) {
        const sockaddr_in& server = state.nsaddr_list[i];
        if (server.sin_family == AF_INET) {
            const QString text = ipv4Text(server.sin_addr);
            if (!text.isEmpty())
                list.append(text);
        }
    }
    ::res_nclose(&state);
    return int(list.size());
}

bool IsIpv4Text(const QString& text)
{
    if (text.size() < 5 || text.size() > 15)
        return false;
    int dots = 0;
    for (const QChar c : text) {
        if (c == u'.')
            ++dots;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return dots == 3;
}

bool ResolveWithSystem(const QString& name, QString& address)
{
    const QByteArray host = Windows1252Codec::encode(DnsQueryName(name));
    if (!host.isEmpty()) {
        addrinfo hints{};
        // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid.
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.constData(), nullptr, &hints, &found) == 0 && found) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
            const QString text = ipv4Text(in->sin_addr);
            ::freeaddrinfo(found);
            if (!text.isEmpty()) {
                address = text;
                return true;
            }
        }
    }
    // inet_aton also takes short forms: 127.1 becomes 127.0.0.1. When this fails too, address is
    // not written, which ResolveIpv4 relies on to keep its "-".
    in_addr numeric{};
    if (!host.isEmpty() && ::inet_aton(host.constData(), &numeric) != 0) {
        address = ipv4Text(numeric);
        return true;
    }
    return false;
}

bool ResolvePeerIpv4(const QString& host, in_addr& out)
{
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &out) == 1)
        return true;
    QString address;
    return ResolveWithSystem(host, address) &&
           ::inet_pton(AF_INET, address.toLatin1().constData(), &out) == 1;
}

bool ReverseLookupIpv4(const QString& address, QString& hostName)
{
    sockaddr_in in{};
    in.sin_family = AF_INET;
    if (!parseIpv4(address, in.sin_addr))
        return false;
    std::array<char, NI_MAXHOST> host{};
    // NI_NAMEREQD makes an address without a name fail; otherwise its digits would come back as
    // the host name.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&in), sizeof(in), host.data(), host.size(),
                      nullptr, 0, NI_NAMEREQD) != 0)
        return false;
    hostName = Windows1252Codec::decode(QByteArrayView(host.data()));
    return true;
}

QString ResolveIpv4(const QString& name, const QString& server, const DnsQueryOptions& options)
{
    QString out = QStringLiteral("-");
    if (server.isEmpty()) {
        ResolveWithSystem(name, out);
        return out;
    }
    QStringList addresses;
    QStringList nameServers;
    if (QueryDnsServer(name, server, addresses, nameServers, options) == 0 && !addresses.isEmpty())
        out = addresses.first();
    return out;
}

int QueryDnsServer(const QString& name, const QString& server, QStringList& addresses,
                   QStringList& nameServers, const DnsQueryOptions& options)
{
    QString serverAddress =
        server.isEmpty() ? QString::fromUtf16(kDnsCheckDefaultResolver) : server;
    // A server given by name is itself resolved by the system. If that fails the name stays, and
    // parseIpv4 below turns it into EINVAL.
    if (!IsIpv4Text(serverAddress)) {
        QString resolved;
        if (ResolveWithSystem(serverAddress, resolved))
            serverAddress = resolved;
    }
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(options.port);
    if (!parseIpv4(serverAddress, peer.sin_addr))
        return EINVAL;

    const auto encoded = DnsMessage::EncodeDnsName(Windows1252Codec::encode(DnsQueryName(name)));
    if (!encoded)
        return EINVAL;
    // A fresh random ID per query, so a forged or stale reply is unlikely to
    // match (RFC 5452 section 9.2).
    const auto id = static_cast<quint16>(QRandomGenerator::system()->generate());
    const QByteArray query = DnsMessage::BuildQuery(id, *encoded, DnsMessage::kTypeA);

    SocketGuard sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    // errno is read into the return value before the guard's destructor runs, so closing the
    // socket cannot change the reported error. The same holds for the returns below.
    if (sock.fd() < 0)
        return errno;
    // Connected: the kernel drops datagrams from any other address or port.
    if (::connect(sock.fd(), reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0)
        return errno;
    if (::send(sock.fd(), query.constData(), size_t(query.size()), MSG_NOSIGNAL) < 0)
        return errno;

    DnsMessage::Reply reply;
    const int error = awaitReply(sock.fd(), query, options, reply);
    if (error != 0)
        return error;
    // Results are appended after a matching reply, so a failed query leaves both lists as they
    // were. A reply without addresses also returns 0, which is why ResolveIpv4 tests the list too.
    addresses.append(reply.addresses);
    nameServers.append(reply.nameServers);
    return 0;
}

int ListNameServers(const QString& domain, QStringList& list, const QString& server,
                    const DnsQueryOptions& options)
{
    struct __res_state state;
    std::memset(&state, 0, sizeof(state));
    // The return value is the size of the list including entries the caller already had in it, so
    // a failure gives back the old size.
    if (::res_ninit(&state) != 0)
        return int(list.size());
    // No guard owns the state: from here on each way out must call res_nclose itself.
    if (!server.isEmpty()) {
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_port = htons(options.port);
        if (!parseIpv4(server, peer.sin_addr)) {
            ::res_nclose(&state);
            return int(list.size());
        }
        state.nsaddr_list[0] = peer;
        state.nscount = 1;
    }
    const QByteArray name = Windows1252Codec::encode(DnsQueryName(domain));
    std::vector<unsigned char> answer(kReceiveBufferSize);
    const int length =
        ::res_nquery(&state, name.constData(), ns_c_in, ns_t_ns, answer.data(), int(answer.size()));
    ns_msg message;
    if (length > 0 && ::ns_initparse(answer.data(), length, &message) == 0) {
        const int count = ns_msg_count(message, ns_s_an);
        for (int i = 0; i < count; ++i) {
            ns_rr record;
            if (::ns_parserr(&message, ns_s_an, i, &record) != 0)
                break;
            // The answer section may also hold other types, such as a CNAME leading to the records
            // asked for.
            if (ns_rr_type(record) != ns_t_ns)
                continue;
            std::array<char, NS_MAXDNAME> host{};
            // Decompression needs the whole message, as the name in the data may point back to
            // earlier ones. A name that cannot be expanded is skipped and the loop goes on.
            if (::ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), ns_rr_rdata(record),
                                     host.data(), host.size()) >= 0)
                list.append(Windows1252Codec::decode(QByteArrayView(host.data())));
        }
    }
    ::res_nclose(&state);
    return int(list.size());
}
