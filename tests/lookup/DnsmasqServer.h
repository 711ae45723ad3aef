#pragma once

#include <QProcess>
#include <QStringList>

/// A dnsmasq on 127.0.0.1 at a free high port, authoritative for the zone
/// "zone.test" (name server ns1.example.test) with the records given as its
/// command-line options. It is stopped when the object goes.
class DnsmasqServer final
{
public:
    explicit DnsmasqServer(const QStringList& recordOptions);
    ~DnsmasqServer();
    DnsmasqServer(const DnsmasqServer&) = delete;
    DnsmasqServer& operator=(const DnsmasqServer&) = delete;

    /// True once it answers queries.
    bool isReady() const { return m_ready; }
    quint16 port() const { return m_port; }
    QString errorText() const { return m_error; }

private:
    bool startOn(quint16 port, const QStringList& recordOptions);

    QProcess m_process;
    quint16 m_port = 0;
    bool m_ready = false;
    QString m_error;
};

/// A free UDP or TCP port on 127.0.0.1 at the moment of asking.
quint16 FreeLoopbackPort(int socketType);
