/*
 * Plays an SMTP server from a script on its own thread, so a test can drive a client through
 * chosen replies. The constructor opens the listening socket and starts run(), which accepts one
 * connection at a time and hands it to serve(); that splits the input into lines and asks
 * replyTo() for each answer. The received bytes and the connection counts are shared with the test
 * thread under m_mutex, and m_changed signals changes of the counts. A pipe wakes the thread for
 * shutdown.
 */
#include "ScriptedSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

const QByteArray ScriptedSmtpServer::kSilence = QByteArray();
// A marker compared by content in serve() and never sent to the client.
const QByteArray ScriptedSmtpServer::kHangUp = QByteArrayLiteral("<hang up>");

ScriptedSmtpServer::ScriptedSmtpServer(QByteArray greeting, std::vector<Rule> rules)
    : m_greeting(std::move(greeting)), m_rules(std::move(rules))
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing leaves the port at 0, which makes bind() pick a free one; getsockname() then reads
    // back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listenFd < 0 || ::pipe(m_wakeFds) != 0 ||
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 4) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return; // port() stays 0 and the test fails on it
    }
    // Set before the thread starts and not changed afterwards, so port() needs no lock.
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

// The order matters: wake the thread, join it, then close the descriptors, which the thread polls
// until it ends.
ScriptedSmtpServer::~ScriptedSmtpServer()
{
    if (m_wakeFds[1] >= 0) {
        const char stop = 'x';
        // Nothing reads this byte, so the pipe stays readable and is seen by serve() and then by
        // run().
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFds[1], &stop, 1);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    for (int fd : {m_listenFd, m_wakeFds[0], m_wakeFds[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

QByteArray ScriptedSmtpServer::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

bool ScriptedSmtpServer::waitForConnections(int count, int timeoutMs)
{
    // The counts run from the server's start and do not reset, so a number already reached returns
    // at once. A timeout returns false.
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_accepted >= count; });
}

bool ScriptedSmtpServer::waitForClosedConnections(int count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_closed >= count; });
}

void ScriptedSmtpServer::run()
{
    while (true) {
        // Waits without limit for either a client or the wake byte. While serve() is busy, further
        // clients wait in the listen queue.
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        {
            std::lock_guard lock(m_mutex);
            ++m_accepted;
        }
        // Signalled before serving, so a test can wait for a connection that is still open.
        m_changed.notify_all();
        serve(fd);
        ::close(fd);
        {
            std::lock_guard lock(m_mutex);
            ++m_closed;
        }
        m_changed.notify_all();
    }
}

QByteArray ScriptedSmtpServer::replyTo(const QByteArray& line) const
{
    // Rules are tried in their given order and come before the defaults, so a specific prefix must
    // precede a shorter one: "RCPT" placed first would hide "RCPT TO:<a".
    for (const Rule& rule : m_rules) {
        if (line.toUpper().startsWith(rule.prefix.toUpper())) {
            return rule.reply;
        }
    }
    if (line.toUpper().startsWith("DATA")) {
        return "354 go ahead\r\n";
    }
    if (line.toUpper().startsWith("QUIT")) {
        return "221 bye\r\n";
    }
    return "250 OK\r\n";
}

void ScriptedSmtpServer::serve(int fd)
{
    auto sendNow = [fd](const char* data, qsizetype size) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. A partial send also counts as failure.
        return ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL) == size;
    };
    auto send = [&](const QByteArray& bytes) {
        // Read once for each reply, so a new gap applies from the next reply on.
        const int gap = m_byteGapMs.load();
        if (gap <= 0)
            return sendNow(bytes.constData(), bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // The pause ends early when the server is being shut down.
            pollfd wake{m_wakeFds[0], POLLIN, 0};
            // No pause precedes the first byte: the 8 bytes of "250 OK\r\n" with a gap of 50 ms
            // take seven pauses, about 350 ms.
            if ((i > 0 && ::poll(&wake, 1, gap) != 0) || !sendNow(bytes.constData() + i, 1))
                return false;
        }
        return true;
    };
    if (!m_greeting.isEmpty() && !send(m_greeting)) {
        return;
    }
    // Holds input between reads, because TCP may split a line over several reads or deliver
    // several lines in one.
    QByteArray pending;
    bool inData = false;
    while (true) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            // Recorded before any answer goes out, so once a client has its reply, received()
            // already contains the command.
            m_received.append(buffer, n);
        }
        pending.append(buffer, n);
        while (true) {
            // The data ends with a line holding one "." (RFC 5321 section 4.1.1.4).
            const qsizetype end = inData ? pending.indexOf("\r\n.\r\n") : pending.indexOf("\r\n");
            if (end < 0) {
                break;
            }
            // The whole message text is replaced by ".", which lets a rule with that prefix choose
            // the answer to the end of data.
            const QByteArray line = inData ? QByteArrayLiteral(".") : pending.left(end);
            // Removes the terminator too: 5 bytes for the end of data, 2 for a line end.
            pending.remove(0, end + (inData ? 5 : 2));
            const QByteArray reply = replyTo(line);
            // Only a 354 reply opens the data phase, so a rule answering DATA with 550 keeps the
            // server reading commands. Any reply to the end of data closes the phase.
            inData = !inData && reply.startsWith("354");
            if (reply == kHangUp) {
                return;
            }
            // An empty reply sends nothing, but the connection stays open and later lines are
            // still handled.
            if (!reply.isEmpty() && !send(reply)) {
                return;
            }
            // The connection ends after QUIT whatever the reply was, even when a rule replaced it.
            if (line.toUpper().startsWith("QUIT")) {
                return;
            }
        }
    }
}
