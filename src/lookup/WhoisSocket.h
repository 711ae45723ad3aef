#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

/// One plain TCP exchange with a whois server (RFC 3912): connect with a
/// time-out, send the query line, collect the reply until the server closes.
/// Every wait is bounded and the reply is capped.
class WhoisSocket final
{
public:
    /// The most reply bytes kept; the rest is not read.
    static constexpr qsizetype kReplyCap = 1024 * 1024;
    /// Bytes asked for per receive.
    static constexpr int kBlockSize = 2095;

    enum class ReceiveEnd
    {
        Closed,    ///< the server closed the connection
        TimedOut,  ///< a wait for data, or the overall deadline, ran out
        Error,     ///< the connection failed (reset and the like)
        Truncated, ///< the cap was reached
        Cancelled,
    };

    explicit WhoisSocket(const std::atomic<bool>* cancel = nullptr);
    ~WhoisSocket();
    WhoisSocket(const WhoisSocket&) = delete;
    WhoisSocket& operator=(const WhoisSocket&) = delete;

    /// Resolves the host (through the system, else as a dotted address) and
    /// connects; the connection attempt waits at most `timeoutMs` (0: the
    /// system's own limit). False with `error` set on failure.
    bool ConnectTcpWithTimeout(const QString& host, int port, int timeoutMs, int& error);
    /// Sends the text in the "ANSI" code page, all of it. False with `error`.
    bool SendNarrowText(const QString& text, int& error);
    /// Collects reply bytes until the server closes, a wait for data passes
    /// `receiveTimeoutMs`, the whole exchange passes twice that, or the cap
    /// is reached.
    ReceiveEnd receiveAll(int receiveTimeoutMs, QByteArray& reply, int& error);
    void close();

private:
    int m_fd = -1;
    /// The server closed its side: the reply is complete.
    bool m_peerClosed = false;
    const std::atomic<bool>* m_cancel;
};
