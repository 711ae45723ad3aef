/*
 * Plays the receiving end of alert delivery with two loopback servers, one speaking SMTP and one
 * HTTP. Each server hands a connection to its serve function, which reads through a buffer:
 * readUntil fills it up to a delimiter, then takeUntil cuts that piece off and leaves any further
 * bytes for the next step. What arrives is stored under one mutex, and the getters return copies
 * taken under the same mutex, so a test can look while a connection is being served.
 */
#include "AlertSinks.h"

#include <QDeadlineTimer>
#include <QList>

#include <poll.h>
#include <sys/socket.h>

namespace {

void sendText(int fd, const char* text)
{
    const QByteArray bytes(text);
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send may accept fewer bytes than offered, so the loop goes on from the count reached.
        // MSG_NOSIGNAL turns a peer that has hung up into an error return instead of a SIGPIPE
        // that would end the process.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += n;
    }
}

/// Reads into `buffer` until it holds `end`; false on close, stop, 10 s of
/// silence or 1 MiB.
bool readUntil(int fd, QByteArray& buffer, const QByteArray& end, const std::atomic<bool>& stop)
{
    // Set once and not renewed by arriving bytes, so the 10 s cover the whole wait for one
    // delimiter.
    QDeadlineTimer deadline(10000);
    while (!buffer.contains(end)) {
        if (stop || deadline.hasExpired() || buffer.size() > (1 << 20))
            return false;
        pollfd pfd{fd, POLLIN, 0};
        // The short wait lets the loop look at stop and the deadline about every 100 ms even when
        // the peer is silent.
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, n);
    }
    return true;
}

QByteArray takeUntil(QByteArray& buffer, const QByteArray& end)
{
    // Needs a buffer that holds the delimiter, so call it after readUntil has returned true.
    // "QUIT\r\nab" cut at "\r\n" gives "QUIT" and leaves "ab".
    const qsizetype at = buffer.indexOf(end);
    const QByteArray head = buffer.left(at);
    buffer.remove(0, at + end.size());
    return head;
}

} // namespace

AlertSinks::AlertSinks(const QString& address)
{
    // Port 0 lets the system pick a free port, so callers must ask smtpPort() and httpPort() for
    // the real ones.
    m_smtp = std::make_unique<LoopbackTcpServer>(
        address, 0, [this](int fd, const std::atomic<bool>& stop) { serveSmtp(fd, stop); });
    m_http = std::make_unique<LoopbackTcpServer>(
        address, 0, [this](int fd, const std::atomic<bool>& stop) { serveHttp(fd, stop); });
}

// Members are destroyed in reverse order of declaration, so both servers go before the lists and
// the mutex that their handlers use.
AlertSinks::~AlertSinks() = default;

bool AlertSinks::isListening() const
{
    return m_smtp->isListening() && m_http->isListening();
}

quint16 AlertSinks::smtpPort() const
{
    return m_smtp->port();
}

quint16 AlertSinks::httpPort() const
{
    return m_http->port();
}

std::vector<QByteArray> AlertSinks::smtpLines() const
{
    QMutexLocker lock(&m_mutex);
    return m_smtpLines;
}

std::vector<QByteArray> AlertSinks::mails() const
{
    QMutexLocker lock(&m_mutex);
    return m_mails;
}

std::vector<std::pair<QByteArray, QByteArray>> AlertSinks::posts() const
{
    QMutexLocker lock(&m_mutex);
    return m_posts;
}

void AlertSinks::serveSmtp(int fd, const std::atomic<bool>& stop)
{
    // RFC 5321 section 4.3: greeting, then one reply per command.
    sendText(fd, "220 sink ESMTP\r\n");
    QByteArray buffer;
    while (readUntil(fd, buffer, "\r\n", stop)) {
        const QByteArray line = takeUntil(buffer, "\r\n");
        const QByteArray verb = line.left(4).toUpper();
        if (verb == "EHLO" || verb == "HELO") {
            sendText(fd, "250 sink\r\n");
        } else if (verb == "MAIL" || verb == "RCPT") {
            QMutexLocker lock(&m_mutex);
            m_smtpLines.push_back(line);
            // Stored before the reply goes out, so a client that has its 250 can count on the line
            // being there. Unlocking first keeps a slow peer from blocking the getters.
            lock.unlock();
            sendText(fd, "250 ok\r\n");
        } else if (verb == "DATA") {
            sendText(fd, "354 go ahead\r\n");
            if (!readUntil(fd, buffer, "\r\n.\r\n", stop))
                return;
            const QByteArray data = takeUntil(buffer, "\r\n.\r\n");
            QMutexLocker lock(&m_mutex);
            // Kept as sent: the end marker is cut off, but a leading dot doubled by the client
            // stays doubled.
            m_mails.push_back(data);
            lock.unlock();
            sendText(fd, "250 queued\r\n");
        } else if (verb == "QUIT") {
            sendText(fd, "221 bye\r\n");
            return;
        } else {
            sendText(fd, "250 ok\r\n");
        }
    }
}

void AlertSinks::serveHttp(int fd, const std::atomic<bool>& stop)
{
    QByteArray buffer;
    if (!readUntil(fd, buffer, "\r\n\r\n", stop))
        return;
    const QByteArray head = takeUntil(buffer, "\r\n\r\n");
    qsizetype length = 0;
    for (const QByteArray& line : head.split('\n')) {
        // The name with its colon is 15 characters long, and trimmed() drops the blank and the
        // "\r" that splitting at "\n" leaves: "Content-Length: 7\r" gives 7. Without this header
        // the length stays 0 and no more is read.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    QDeadlineTimer deadline(10000);
    // The buffer may already hold part of the body, read along with the head, so just the rest is
    // awaited. On a close, stop or time-out the post is still recorded with what came.
    while (buffer.size() < length && !stop && !deadline.hasExpired()) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 100) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0)
            break;
        buffer.append(chunk, n);
    }
    {
        QMutexLocker lock(&m_mutex);
        m_posts.emplace_back(head.left(head.indexOf("\r\n")), buffer);
    }
    sendText(fd, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
}
