#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// An in-process whois server on one loopback address: it reads each
/// query line, records its exact bytes and answers as the test says.
class WhoisTestServer final
{
public:
    /// Answers one connection; the socket is closed afterwards unless the
    /// answer reset it.
    using Answer = std::function<void(int fd, const QByteArray& query)>;

    /// Listens on `address`, on `port` or (0) a free one.
    WhoisTestServer(const QString& address, quint16 port, Answer answer);
    ~WhoisTestServer();
    WhoisTestServer(const WhoisTestServer&) = delete;
    WhoisTestServer& operator=(const WhoisTestServer&) = delete;

    bool isListening() const { return m_fd >= 0; }
    quint16 port() const { return m_port; }
    std::vector<QByteArray> queries() const;

    // Answers.
    /// Sends the bytes in pieces of `piece` bytes, each its own send, then closes.
    static Answer reply(const QByteArray& bytes, int piece = 0);
    /// Sends the bytes, then resets the connection.
    static Answer replyThenReset(const QByteArray& bytes);
    /// Sends the bytes (maybe none), then keeps quiet until the client goes.
    static Answer replyThenHold(const QByteArray& bytes);

private:
    void serve();

    int m_fd = -1;
    quint16 m_port = 0;
    Answer m_answer;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_queries;
    std::thread m_thread;
};
