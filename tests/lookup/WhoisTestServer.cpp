#include "WhoisTestServer.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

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
    : m_answer(std::move(answer)),
      m_server(std::make_unique<LoopbackTcpServer>(
          address, port, [this](int client, const std::atomic<bool>&) { this->answer(client); }))
{
}

WhoisTestServer::~WhoisTestServer() = default;

std::vector<QByteArray> WhoisTestServer::queries() const
{
    std::lock_guard lock(m_mutex);
    return m_queries;
}

void WhoisTestServer::answer(int client)
{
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
    m_answer(client, query);
}

WhoisTestServer::Answer WhoisTestServer::reply(const QByteArray& bytes, int piece)
{
    return [bytes, piece](int fd, const QByteArray&) {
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
