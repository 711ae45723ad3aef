/*
 * Connects and sends on non-blocking IPv4 TCP sockets, bounded by a deadline and an optional
 * cancel flag. ConnectTcpWithDeadline and SendAllOnSocket try the system call first and go to
 * WaitForSocket when it cannot finish at once. Outcomes travel as errno values, with 0 for
 * success, so a wait's result can be returned unchanged.
 */
#include "lookup/TcpConnect.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int kTcpConnectSliceMs = 100;

/// The connection's own outcome once the socket is writable: 0 or an errno value.
int pendingError(int fd)
{
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno;
    return error;
}

} // namespace

int WaitForSocket(int fd, short events, const QDeadlineTimer& deadline,
                  const std::atomic<bool>* cancel, short* revents)
{
    while (true) {
        if (cancel && cancel->load())
            return ECANCELED;
        // remainingTime() is -1 for a forever deadline, which the next check would take for
        // expired.
        const qint64 left = deadline.isForever() ? kTcpConnectSliceMs : deadline.remainingTime();
        if (left <= 0)
            return ETIMEDOUT;
        pollfd pfd{fd, events, 0};
        // With 250 ms left, the waits last at most 100, 100 and about 50 ms. A slice that runs out
        // or is interrupted by a signal goes round the loop again.
        const int ready = ::poll(&pfd, 1, int(std::min<qint64>(left, kTcpConnectSliceMs)));
        if (ready > 0) {
            if (revents)
                *revents = pfd.revents;
            return 0;
        }
        if (ready < 0 && errno != EINTR)
            return errno;
    }
}

int ConnectTcpWithDeadline(const sockaddr_in& peer, const QDeadlineTimer& deadline,
                           const std::atomic<bool>* cancel, int& fd)
{
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) != 0) {
        short revents = 0;
        error = errno == EINPROGRESS ? WaitForSocket(fd, POLLOUT, deadline, cancel, &revents)
                                     : errno;
        // Writable without an error or hang-up flag: the connection stands.
        if (error == 0 && revents != POLLOUT)
            error = pendingError(fd);
    }
    if (error != 0) {
        ::close(fd);
        fd = -1;
    }
    return error;
}

int SendAllOnSocket(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline,
                    const std::atomic<bool>* cancel)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a connection closed by the peer into an EPIPE result instead of a
        // SIGPIPE that would end the process.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            // send may take only part: if 600 of 1000 bytes went out, the next call starts at
            // offset 600.
            sent += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (const int waited = WaitForSocket(fd, POLLOUT, deadline, cancel); waited != 0)
            return waited;
    }
    return 0;
}
