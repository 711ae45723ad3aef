#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>

/// The loopback HTTP and HTTPS peers of the HTTP client tests: a throw-away
/// CA with server, wrong-name and client certificates made by the openssl
/// command, and the Python peer of tests/data/http serving on 127.0.0.1
/// (and 127.0.0.2 as a second host).
class LoopbackHttpPeer final
{
public:
    enum class Kind
    {
        Plain,      ///< http on 127.0.0.1
        OtherHost,  ///< http on 127.0.0.2; port 0 when that address is missing
        Tls,        ///< https with a certificate for 127.0.0.1
        WrongName,  ///< https with a certificate for another name
        ClientAuth, ///< https that asks for a client certificate
    };

    LoopbackHttpPeer() = default;
    ~LoopbackHttpPeer();
    LoopbackHttpPeer(const LoopbackHttpPeer&) = delete;
    LoopbackHttpPeer& operator=(const LoopbackHttpPeer&) = delete;

    /// Makes the certificates and starts the peer; false and a reason when
    /// that fails.
    bool start(QString* error);

    int port(Kind kind) const;
    /// "scheme://host:port" followed by `pathAndQuery`.
    QString url(Kind kind, const QString& pathAndQuery) const;
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    /// The client certificate and its key in one PEM file.
    QString clientPemFile() const { return m_dir.filePath(QStringLiteral("client.pem")); }

private:
    bool run(const QStringList& arguments, QString* error);
    bool makeLeaf(const QString& name, const QString& subject, const QString& extensions,
                  QString* error);

    QTemporaryDir m_dir;
    QProcess m_process;
    std::map<Kind, int> m_ports;
};
