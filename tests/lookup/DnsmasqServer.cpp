/*
 * Runs dnsmasq as a child process for the tests and finds a port for it. The constructor makes up
 * to five attempts, each on a newly chosen port; an attempt starts the process and sends it DNS
 * queries until one succeeds or time runs out. The outcome is kept in the ready flag, the port and
 * the error text, which callers read after construction. The destructor ends the process.
 */
#include "DnsmasqServer.h"

#include "lookup/DnsResolver.h"

#include <QDeadlineTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed before the return, so the number is not reserved and another process may take
// it first. Returns 0 on failure.
quint16 FreeLoopbackPort(int socketType)
{
    const int fd = ::socket(AF_INET, socketType, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    quint16 port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

DnsmasqServer::DnsmasqServer(const QStringList& recordOptions)
{
    // A port can be lost between choosing it and dnsmasq binding it, so each retry asks for a new
    // one.
    for (int attempt = 0; attempt < 5 && !m_ready; ++attempt)
        m_ready = startOn(FreeLoopbackPort(SOCK_DGRAM), recordOptions);
}

DnsmasqServer::~DnsmasqServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        // Waits for the exit after either signal, so that the process is gone before its QProcess
        // is destroyed.
        m_process.waitForFinished(5000);
    }
}

bool DnsmasqServer::startOn(quint16 port, const QStringList& recordOptions)
{
    if (port == 0)
        return false;
    // Staying in the foreground keeps dnsmasq the direct child that QProcess watches. The options
    // against resolv, hosts and configuration files keep the machine's own settings out of the
    // answers.
    QStringList args{QStringLiteral("--no-daemon"),
                     QStringLiteral("--no-resolv"),
                     QStringLiteral("--no-hosts"),
                     QStringLiteral("--bind-interfaces"),
                     QStringLiteral("--conf-file=/dev/null"),
                     QStringLiteral("--pid-file="),
                     QStringLiteral("--listen-address=127.0.0.1"),
                     QStringLiteral("--port=%1").arg(port),
                     QStringLiteral("--auth-server=ns1.example.test,127.0.0.1"),
                     QStringLiteral("--auth-zone=zone.test")};
    // Started as root, dnsmasq would otherwise switch to another account.
    if (::geteuid() == 0)
        args << QStringLiteral("--user=root") << QStringLiteral("--group=root");
    args << recordOptions;
    // Merged so that messages on standard error also end up in the error text.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("/usr/sbin/dnsmasq"), args);
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    // Ready once the zone's name server record comes back.
    QDeadlineTimer deadline(10000);
    DnsQueryOptions options;
    options.port = port;
    // A short limit per query lets many tries fit into the ten seconds.
    options.timeoutMs = 200;
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QStringList addresses;
        QStringList nameServers;
        if (QueryDnsServer(QStringLiteral("zone.test"), QStringLiteral("127.0.0.1"), addresses,
                           nameServers, options) == 0) {
            m_port = port;
            return true;
        }
        m_process.waitForFinished(50); // returns at once when it exited
    }
    m_error = QString::fromLocal8Bit(m_process.readAll());
    if (m_process.state() != QProcess::NotRunning) {
        // The next attempt reuses this QProcess, which cannot start again while it is still
        // running.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    return false;
}
