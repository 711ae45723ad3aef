/*
 * Opens the socket in the constructor, serves clients on m_thread, and closes m_fd only after the
 * destructor has joined that thread, so the loop never polls a closed descriptor.
 */
#include "LoopbackTcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackTcpServer::LoopbackTcpServer(const QString& address, quint16 port, Handler handler)
    : m_handler(std::move(handler))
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
    m_fd = fd;
    // getsockname() has filled in the port actually bound, so a request for port 0 still reports a
    // usable number.
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackTcpServer::~LoopbackTcpServer()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

void LoopbackTcpServer::serve()
{
    while (!m_stop.load()) {
        pollfd pfd{m_fd, POLLIN, 0};
        // Waking every 50 ms lets the loop notice m_stop without a client. A handler must watch
        // the flag itself, or the destructor waits for it.
        if (::poll(&pfd, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        m_handler(client, m_stop);
        ::close(client);
    }
}
