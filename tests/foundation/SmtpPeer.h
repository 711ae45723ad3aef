#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

/// The loopback SMTP peers of the fixture script (aiosmtpd): plain, with
/// AUTH, STARTTLS, implicit TLS and TLS with broken certificates, all on
/// 127.0.0.1, with a test CA made at start.
class SmtpPeer final
{
public:
    struct Message
    {
        QString listener;
        QString mailFrom;
        QStringList rcptTos;
        QByteArray data; ///< the DATA content after un-stuffing the dots
        QString mechanism;
        QString login;
        bool tls = false;
    };

    SmtpPeer();
    ~SmtpPeer();
    SmtpPeer(const SmtpPeer&) = delete;
    SmtpPeer& operator=(const SmtpPeer&) = delete;

    /// Starts the peers; empty on success, else what went wrong.
    QString start();
    int port(const QString& listener) const;
    QString caFile() const;
    /// The next message any listener received, waiting at most `timeoutMs`.
    std::optional<Message> nextMessage(int timeoutMs);

private:
    std::optional<QByteArray> readLine(int timeoutMs);

    QTemporaryDir m_dir;
    QProcess m_process;
    QJsonObject m_ports;
};
