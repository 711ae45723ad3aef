#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

/// A TCP listener on one loopback address that hands each accepted
/// connection, one at a time, to its handler on its own thread; the
/// connection is closed when the handler returns.
class LoopbackTcpServer final
{
public:
    using Handler = std::function<void(int client, const std::atomic<bool>& stop)>;

    /// Listens on `address`, on `port` or (0) a free one.
    LoopbackTcpServer(const QString& address, quint16 port, Handler handler);
    ~LoopbackTcpServer();
    LoopbackTcpServer(const LoopbackTcpServer&) = delete;
    LoopbackTcpServer& operator=(const LoopbackTcpServer&) = delete;

    bool isListening() const { return m_fd >= 0; }
    quint16 port() const { return m_port; }

private:
    void serve();

    int m_fd = -1;
    quint16 m_port = 0;
    Handler m_handler;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
