#pragma once

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

/// A scripted SMTP server on 127.0.0.1 for the failure dialogues. It serves
/// connections one after another: sends the greeting (none when empty),
/// answers each command line with the first rule whose prefix it starts
/// with (else 354 to DATA, 221 to QUIT, 250 to anything else) and records
/// every byte it receives.
class ScriptedSmtpServer final
{
public:
    struct Rule
    {
        QByteArray prefix; ///< command prefix, any case; "." is the end of data
        QByteArray reply;  ///< sent as is; kSilence or kHangUp for no answer
    };
    static const QByteArray kSilence;
    static const QByteArray kHangUp;

    ScriptedSmtpServer(QByteArray greeting, std::vector<Rule> rules);
    ~ScriptedSmtpServer();
    ScriptedSmtpServer(const ScriptedSmtpServer&) = delete;
    ScriptedSmtpServer& operator=(const ScriptedSmtpServer&) = delete;

    int port() const { return m_port; }
    /// Sends every reply one byte at a time with this pause between bytes.
    void setReplyByteGap(std::chrono::milliseconds gap)
    {
        m_byteGapMs = static_cast<int>(gap.count());
    }
    /// Everything received so far, over all connections.
    QByteArray received() const;
    /// Waits until `count` connections were accepted.
    bool waitForConnections(int count, int timeoutMs);
    /// Waits until `count` connections were closed by the client or hung up.
    bool waitForClosedConnections(int count, int timeoutMs);

private:
    void run();
    void serve(int fd);
    QByteArray replyTo(const QByteArray& line) const;

    QByteArray m_greeting;
    std::vector<Rule> m_rules;
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QByteArray m_received;
    int m_accepted = 0;
    int m_closed = 0;
    std::atomic<int> m_byteGapMs{0};
    std::thread m_thread;
};
