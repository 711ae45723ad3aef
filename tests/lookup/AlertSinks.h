#pragma once

#include "LoopbackTcpServer.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

/// Loopback peers that receive what the alert dispatch delivers: a plain
/// SMTP server that accepts every mail, and a web script that accepts every
/// POST. Each records what it received.
class AlertSinks final
{
public:
    explicit AlertSinks(const QString& address);
    ~AlertSinks();
    AlertSinks(const AlertSinks&) = delete;
    AlertSinks& operator=(const AlertSinks&) = delete;

    bool isListening() const;
    quint16 smtpPort() const;
    quint16 httpPort() const;

    /// The SMTP commands (MAIL, RCPT) and the DATA of each mail, in order.
    std::vector<QByteArray> smtpLines() const;
    std::vector<QByteArray> mails() const;
    /// The request line and the body of each POST.
    std::vector<std::pair<QByteArray, QByteArray>> posts() const;

private:
    void serveSmtp(int fd, const std::atomic<bool>& stop);
    void serveHttp(int fd, const std::atomic<bool>& stop);

    mutable QMutex m_mutex;
    std::vector<QByteArray> m_smtpLines;
    std::vector<QByteArray> m_mails;
    std::vector<std::pair<QByteArray, QByteArray>> m_posts;
    std::unique_ptr<LoopbackTcpServer> m_smtp;
    std::unique_ptr<LoopbackTcpServer> m_http;
};
