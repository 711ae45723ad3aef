/*
 * Carries one query and its reply over a single TCP socket. The connect, the send and each wait
 * for data get a deadline and the shared cancel flag. Connecting comes first, since sending and
 * receiving use the descriptor it leaves in m_fd. How the receive loop ends decides how close()
 * later takes the connection down.
 */
#include "lookup/WhoisSocket.h"

#include "lookup/DnsResolver.h"
#include "lookup/TcpConnect.h"
#include "platform/Windows1252Codec.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

// Zero or a negative time means no limit, so a caller's 0 becomes a deadline that does not expire.
QDeadlineTimer deadlineIn(int ms)
{
    return ms > 0 ? QDeadlineTimer(ms) : QDeadlineTimer(QDeadlineTimer::Forever);
}

} // namespace

WhoisSocket::WhoisSocket(const std::atomic<bool>* cancel) : m_cancel(cancel) {}

WhoisSocket::~WhoisSocket()
{
    close();
}

void WhoisSocket::close()
{
    if (m_fd >= 0) {
        // Once the server has closed, close() alone sends our end's FIN;
        // otherwise both directions are shut first.
        if (!m_peerClosed)
            ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_fd = -1;
    }
    m_peerClosed = false;
}

bool WhoisSocket::ConnectTcpWithTimeout(const QString& host, int port, int timeoutMs, int& error)
{
    // Drops any earlier connection and clears m_peerClosed, so the object can be used again.
    close();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<quint16>(port));
    if (port <= 0 || port > 65535 || !ResolvePeerIpv4(host, peer.sin_addr)) {
        error = EHOSTUNREACH;
        return false;
    }
    error = ConnectTcpWithDeadline(peer, deadlineIn(timeoutMs), m_cancel, m_fd);
    return error == 0;
}

bool WhoisSocket::SendNarrowText(const QString& text, int& error)
{
    // A full send buffer is waited on for a bounded time (the query is one line).
    error = SendAllOnSocket(m_fd, Windows1252Codec::encode(text), QDeadlineTimer(30000), m_cancel);
    return error == 0;
}

// Bytes already received stay in `reply` whatever the end; `error` is written only for
// ReceiveEnd::Error.
WhoisSocket::ReceiveEnd WhoisSocket::receiveAll(int receiveTimeoutMs, QByteArray& reply, int& error)
{
    const QDeadlineTimer overall = deadlineIn(receiveTimeoutMs > 0 ? 2 * receiveTimeoutMs : 0);
    std::array<char, kBlockSize> block{};
    // After a block came in, the next one (or the server's close) is most
    // often there already: it is read without waiting on the socket first.
    bool readFirst = false;
    while (true) {
        ssize_t n = -1;
        // Once the deadline has passed or cancel is set, the direct read is skipped, so a steady
        // stream of data cannot bypass the wait below.
        const bool tried = readFirst && !overall.hasExpired() && !(m_cancel && m_cancel->load());
        if (tried)
            n = ::recv(m_fd, block.data(), block.size(), 0);
        if (!tried || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))) {
            QDeadlineTimer wait = deadlineIn(receiveTimeoutMs);
            // With a 10 s time-out the overall limit is 20 s; 15 s in, this wait is cut to 5 s.
            if (!overall.isForever() && overall.deadline() < wait.deadline())
                wait = overall;
            const int waited = WaitForSocket(m_fd, POLLIN, wait, m_cancel);
            if (waited == ETIMEDOUT)
                return ReceiveEnd::TimedOut;
            if (waited == ECANCELED)
                return ReceiveEnd::Cancelled;
            if (waited != 0) {
                error = waited;
                return ReceiveEnd::Error;
            }
            n = ::recv(m_fd, block.data(), block.size(), 0);
        }
        readFirst = n > 0;
        if (n == 0) {
            m_peerClosed = true;
            return ReceiveEnd::Closed;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            error = errno;
            return ReceiveEnd::Error;
        }
        const qsizetype room = kReplyCap - reply.size();
        reply.append(block.data(), std::min<qsizetype>(n, room));
        // With 576 bytes of room, a 2095-byte block adds 576 and ends here; an exact fit also
        // counts as truncated.
        if (n >= room)
            return ReceiveEnd::Truncated;
    }
}
