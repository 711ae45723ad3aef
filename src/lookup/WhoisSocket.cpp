#include "lookup/WhoisSocket.h"

#include "lookup/DnsResolver.h"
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

// Waits are cut into slices so that a cancel is seen soon.
constexpr int kSliceMs = 100;

/// Waits for `events` on the socket until `deadline`; 1 ready, 0 timed out,
/// -1 error (errno set), -2 cancelled.
int waitFor(int fd, short events, const QDeadlineTimer& deadline, const std::atomic<bool>* cancel)
{
    while (true) {
        if (cancel && cancel->load())
            return -2;
        const qint64 left = deadline.isForever() ? kSliceMs : deadline.remainingTime();
        if (left <= 0)
            return 0;
        pollfd pfd{fd, events, 0};
        const int ready = ::poll(&pfd, 1, int(std::min<qint64>(left, kSliceMs)));
        if (ready > 0)
            return 1;
        if (ready < 0 && errno != EINTR)
            return -1;
    }
}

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
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_fd = -1;
    }
}

bool WhoisSocket::ConnectTcpWithTimeout(const QString& host, int port, int timeoutMs, int& error)
{
    close();
    QString address;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<quint16>(port));
    if (port <= 0 || port > 65535 || !ResolveWithSystem(host, address) ||
        ::inet_pton(AF_INET, address.toLatin1().constData(), &peer.sin_addr) != 1) {
        error = EHOSTUNREACH;
        return false;
    }
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (m_fd < 0) {
        error = errno;
        return false;
    }
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        if (errno != EINPROGRESS) {
            error = errno;
            close();
            return false;
        }
        const int ready = waitFor(m_fd, POLLOUT, deadlineIn(timeoutMs), m_cancel);
        int soError = 0;
        socklen_t len = sizeof(soError);
        if (ready == 1 && ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 &&
            soError == 0) {
            return true;
        }
        error = ready == 0 ? ETIMEDOUT : ready == -2 ? ECANCELED : ready == -1 ? errno : soError;
        close();
        return false;
    }
    return true;
}

bool WhoisSocket::SendNarrowText(const QString& text, int& error)
{
    const QByteArray bytes = Windows1252Codec::encode(text);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            return false;
        }
        // A full send buffer: wait until it drains (the query is one line).
        const int ready = waitFor(m_fd, POLLOUT, QDeadlineTimer(30000), m_cancel);
        if (ready != 1) {
            error = ready == 0 ? ETIMEDOUT : ready == -2 ? ECANCELED : errno;
            return false;
        }
    }
    return true;
}

WhoisSocket::ReceiveEnd WhoisSocket::receiveAll(int receiveTimeoutMs, QByteArray& reply, int& error)
{
    const QDeadlineTimer overall = deadlineIn(receiveTimeoutMs > 0 ? 2 * receiveTimeoutMs : 0);
    std::array<char, kBlockSize> block{};
    while (true) {
        QDeadlineTimer wait = deadlineIn(receiveTimeoutMs);
        if (!overall.isForever() && overall.deadline() < wait.deadline())
            wait = overall;
        const int ready = waitFor(m_fd, POLLIN, wait, m_cancel);
        if (ready == 0)
            return ReceiveEnd::TimedOut;
        if (ready == -2)
            return ReceiveEnd::Cancelled;
        if (ready < 0) {
            error = errno;
            return ReceiveEnd::Error;
        }
        const ssize_t n = ::recv(m_fd, block.data(), block.size(), 0);
        if (n == 0)
            return ReceiveEnd::Closed;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            error = errno;
            return ReceiveEnd::Error;
        }
        const qsizetype room = kReplyCap - reply.size();
        reply.append(block.data(), std::min<qsizetype>(n, room));
        if (n >= room)
            return ReceiveEnd::Truncated;
    }
}
