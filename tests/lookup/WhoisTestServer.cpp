/*
 * Runs a TCP server on a thread of its own, as a peer with set behaviour. The constructor binds,
 * listens and starts the thread; serve() then takes clients one at a time, reads a query, stores
 * it under the mutex and hands the socket to the test's Answer. The static functions build answers
 * that differ in how the connection ends. The destructor stops the loop, joins the thread and only
 * then closes the listening socket.
 */
#include "WhoisTestServer.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns
// a closed peer into an error return instead of a SIGPIPE that would end the process.
void sendAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= n;
    }
}

/// Waits until the client closes or 20 seconds pass.
void waitForClose(int fd)
{
    QDeadlineTimer deadline(20000);
    char buffer[256];
    while (!deadline.hasExpired()) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 100) > 0 && ::recv(fd, buffer, sizeof(buffer), 0) <= 0)
            return;
    }
}

} // namespace

WhoisTestServer::WhoisTestServer(const QString& address, quint16 port, Answer answer)
    : m_answer(std::move(answer))
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    ::inet_pton(AF_INET, address.toLatin1().constData(), &addr.sin_addr);
    socklen_t len = sizeof(addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // Set only once all the calls have worked, so a failed start leaves -1 and no thread.
    m_fd = fd;
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

WhoisTestServer::~WhoisTestServer()
{
    // The loop sees the flag after its 50 ms poll, but an answer in progress finishes first, which
    // can take 20 seconds in waitForClose().
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

std::vector<QByteArray> WhoisTestServer::queries() const
{
    std::lock_guard lock(m_mutex);
    return m_queries;
}

void WhoisTestServer::serve()
{
    while (!m_stop.load()) {
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // The query ends with CR LF (RFC 3912); an HTTP request with an empty line.
        QByteArray query;
        QDeadlineTimer deadline(5000);
        char buffer[512];
        while (!deadline.hasExpired() && !query.endsWith("\r\n")) {
            pollfd cfd{client, POLLIN, 0};
            if (::poll(&cfd, 1, 50) <= 0)
                continue;
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            query.append(buffer, n);
        }
        {
            std::lock_guard lock(m_mutex);
            m_queries.push_back(query);
        }
        // The query is stored before the answer goes out, so a client that has its reply finds it
        // in queries().
        m_answer(client, query);
        ::close(client);
    }
}

WhoisTestServer::Answer WhoisTestServer::reply(const QByteArray& bytes, int piece)
{
    return [bytes, piece](int fd, const QByteArray&) {
        // Without a piece size the whole reply is one step; the minimum of 1 keeps the step above
        // zero for an empty reply.
        const qsizetype step = piece > 0 ? piece : qMax<qsizetype>(1, bytes.size());
        // Each piece leaves on a segment of its own.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        for (qsizetype at = 0; at < bytes.size(); at += step)
            sendAll(fd, bytes.constData() + at, qMin(step, bytes.size() - at));
        ::shutdown(fd, SHUT_WR);
        waitForClose(fd);
    };
}

WhoisTestServer::Answer WhoisTestServer::replyThenReset(const QByteArray& bytes)
{
    return [bytes](int fd, const QByteArray&) {
        sendAll(fd, bytes.constData(), bytes.size());
        // With a linger time of zero, the close in serve() sends a reset instead of a normal end.
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    };
}

WhoisTestServer::Answer WhoisTestServer::replyThenHold(const QByteArray& bytes)
{
    return [bytes](int fd, const QByteArray&) {
        sendAll(fd, bytes.constData(), bytes.size());
        waitForClose(fd);
    };
}
