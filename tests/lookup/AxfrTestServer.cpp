/*
 * Serves zone transfers to a test over plain sockets and builds the DNS bytes it answers with. The
 * handler given to the loopback server reads one query, stores it under a mutex and passes it to
 * the test's callback, together with a sender that puts the two-byte TCP length before a message.
 * The wire helpers are separate from the server: names and data go into record(), and records go
 * into response(), which takes ID and question from the query.
 */
#include "AxfrTestServer.h"

#include <QByteArrayList>
#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// send() may take part of the bytes, so the loop resumes at the offset reached. MSG_NOSIGNAL turns
// a closed peer into an error return instead of a SIGPIPE that would end the test process; the
// remaining bytes are then dropped.
void sendAll(int fd, const QByteArray& bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        at += n;
    }
}

// Returns the message without its prefix, or an empty array when the peer closes, recv fails or
// five seconds pass first. TCP may split the data anywhere, so the length is tested again before
// each read: a prefix of 00 1D waits for 2 + 29 = 31 bytes.
QByteArray readQuery(int fd)
{
    QByteArray bytes;
    QDeadlineTimer deadline(5000);
    char buffer[512];
    while (!deadline.hasExpired()) {
        if (bytes.size() >= 2) {
            // Without the unsigned casts a byte from 0x80 up could become negative and spoil the
            // length.
            const int length =
                (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
            if (bytes.size() >= 2 + length)
                return bytes.mid(2, length);
        }
        pollfd pfd{fd, POLLIN, 0};
        // The short poll lets the loop look at the deadline again while a silent peer sends
        // nothing; recv alone would block.
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return QByteArray();
}

void append16(QByteArray& out, quint32 value)
{
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

void append32(QByteArray& out, quint32 value)
{
    append16(out, value >> 16);
    append16(out, value & 0xFFFF);
}

} // namespace

AxfrTestServer::AxfrTestServer(Answer answer)
    : m_answer(std::move(answer)),
      m_server(std::make_unique<LoopbackTcpServer>(
          QStringLiteral("127.0.0.1"), 0,
          [this](int client, const std::atomic<bool>& stop) { this->answer(client, stop); }))
{
}

AxfrTestServer::~AxfrTestServer() = default;

std::vector<QByteArray> AxfrTestServer::queries() const
{
    std::lock_guard lock(m_mutex);
    return m_queries;
}

void AxfrTestServer::answer(int client, const std::atomic<bool>& stop)
{
    const QByteArray query = readQuery(client);
    {
        // The lock ends before the callback runs, so queries() need not wait for a long answer. A
        // failed read is stored too, as an empty query.
        std::lock_guard lock(m_mutex);
        m_queries.push_back(query);
    }
    const Send send = [client](const QByteArray& message) {
        QByteArray framed;
        append16(framed, quint32(message.size()));
        sendAll(client, framed + message);
    };
    m_answer(query, send, stop);
}

namespace TestDnsWire {

QByteArray name(const char* dotted)
{
    QByteArray out;
    for (const QByteArray& label : QByteArray(dotted).split('.')) {
        // Skipping empty labels makes "a.test." equal to "a.test", and leaves just the zero byte
        // for "" or ".".
        if (label.isEmpty())
            continue;
        out.append(static_cast<char>(label.size()));
        out.append(label);
    }
    out.append('\0');
    return out;
}

QByteArray record(const char* owner, quint16 type, const QByteArray& data, quint32 ttl)
{
    QByteArray out = name(owner);
    append16(out, type);
    append16(out, 1);
    append32(out, ttl);
    append16(out, quint32(data.size()));
    return out + data;
}

QByteArray a(const char* address)
{
    QByteArray out(4, '\0');
    ::inet_pton(AF_INET, address, out.data());
    return out;
}

QByteArray soa(const char* primary, const char* admin, quint32 serial, quint32 refresh,
               quint32 retry, quint32 expire, quint32 minimum)
{
    QByteArray out = name(primary) + name(admin);
    for (const quint32 value : {serial, refresh, retry, expire, minimum})
        append32(out, value);
    return out;
}

QByteArray mx(quint16 preference, const char* exchanger)
{
    QByteArray out;
    append16(out, preference);
    return out + name(exchanger);
}

QByteArray txt(const QByteArray& text)
{
    return static_cast<char>(text.size()) + text;
}

QByteArray response(const QByteArray& query, int responseCode,
                    const std::vector<QByteArray>& answers)
{
    QByteArray out = query.left(2);
    out.append(static_cast<char>(0x84)); // QR, AA
    out.append(static_cast<char>(responseCode & 0x0F));
    append16(out, 1);
    append16(out, quint32(answers.size()));
    append16(out, 0);
    append16(out, 0);
    // Everything after the 12-byte header is copied, so the counts above fit a query that holds
    // one question and no further records.
    out.append(query.mid(12)); // the question as asked
    for (const QByteArray& answer : answers)
        out.append(answer);
    return out;
}

} // namespace TestDnsWire
