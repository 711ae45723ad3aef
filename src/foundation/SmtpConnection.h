#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <memory>

/// The TCP connection of the SMTP client, optionally secured with TLS. Every
/// wait is bounded by the time-out it is given; failures are thrown as
/// `ECSmtp` with the client's error numbers. The peer's certificate is always
/// verified (chain against the system's trusted certificates, which
/// SSL_CERT_FILE may replace, and the server's name or address).
class SmtpConnection final
{
public:
    SmtpConnection();
    ~SmtpConnection();
    SmtpConnection(const SmtpConnection&) = delete;
    SmtpConnection& operator=(const SmtpConnection&) = delete;

    bool isOpen() const;
    bool isSecure() const;

    /// Connects to a dotted IPv4 address or a host name (IPv4).
    void open(const QByteArray& server, quint16 port, std::chrono::milliseconds timeout);
    /// TLS handshake on the open connection; `server` is checked against the
    /// certificate and sent as SNI when it is a name.
    void startTls(const QByteArray& server, std::chrono::milliseconds timeout);
    void writeAll(QByteArrayView bytes, std::chrono::milliseconds timeout);
    /// Whatever the peer sends next (at least one byte).
    QByteArray readSome(std::chrono::milliseconds timeout);
    /// The peer's dotted address; empty when it cannot be read.
    QByteArray peerAddress() const;
    void close();

    /// The "mail" service's port, else 25.
    static quint16 defaultPort();
    /// This computer's host name; throws 107 when it cannot be read.
    static QByteArray localHostName();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
