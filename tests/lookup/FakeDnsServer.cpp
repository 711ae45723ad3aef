/*
 * Acts as a DNS server for a single query and builds the raw replies it sends. The constructor
 * binds two loopback sockets and starts a thread that waits for one datagram, hands it to the
 * test's responder and sends back what that returns. The free functions assemble reply bytes for
 * such responders.
 */
#include "FakeDnsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The port pointer may be null when the caller has no use for the number.
int boundUdpSocket(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return -1;
    if (port)
        *port = ntohs(addr.sin_port);
    return fd;
}

// DNS numbers go high byte first: 0x1234 is written as 0x12, 0x34.
void append16(QByteArray& out, quint16 v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}

} // namespace

FakeDnsServer::FakeDnsServer(Responder responder)
{
    m_fd = boundUdpSocket(&m_port);
    // Gives the test a sender whose port differs from the one that was asked.
    m_otherFd = boundUdpSocket(nullptr);
    m_thread = std::thread([this, responder = std::move(responder)] {
        pollfd pfd{m_fd, POLLIN, 0};
        // The limit also bounds the destructor, which waits for this thread even if no query
        // arrives.
        if (::poll(&pfd, 1, 10000) <= 0)
            return;
        char buffer[2048];
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        const ssize_t got =
            ::recvfrom(m_fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (got <= 0)
            return;
        for (const Datagram& d : responder(QByteArray(buffer, got)))
            ::sendto(d.fromOtherPort ? m_otherFd : m_fd, d.bytes.constData(),
                     size_t(d.bytes.size()), 0, reinterpret_cast<sockaddr*>(&from), len);
    });
}

FakeDnsServer::~FakeDnsServer()
{
    // The thread uses both sockets, so it must end before they are closed.
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_fd);
    ::close(m_otherFd);
}

QByteArray MakeDnsReply(const QByteArray& query, quint16 flags, quint16 answers,
                        quint16 authorities, const QByteArray& records)
{
    // A reply must repeat the query's two-byte ID. The rest of the 12-byte header is written anew,
    // and what follows it in the query is copied as the one question.
    QByteArray out = query.left(2);
    append16(out, flags);
    append16(out, 1);
    append16(out, answers);
    append16(out, authorities);
    append16(out, 0);
    out.append(query.mid(12));
    out.append(records);
    return out;
}

QByteArray MakeDnsRecord(const QByteArray& owner, quint16 type, quint16 klass,
                         const QByteArray& data, int dataLength)
{
    QByteArray out = owner;
    append16(out, type);
    append16(out, klass);
    // The explicit length is needed because the bytes begin with zeros.
    out.append(QByteArray("\0\0\0\x3c", 4));
    // A given length may differ from the real one, to make a malformed record.
    append16(out, quint16(dataLength < 0 ? data.size() : dataLength));
    out.append(data);
    return out;
}
