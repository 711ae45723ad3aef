#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

/// The loopback RDAP peer: a throw-away CA and server certificate made by
/// the openssl command, a second certificate nobody trusts, and the Python
/// server of tests/data/lookup serving the RDAP replies of that folder.
class RdapTestServer final
{
public:
    RdapTestServer() = default;
    ~RdapTestServer();
    RdapTestServer(const RdapTestServer&) = delete;
    RdapTestServer& operator=(const RdapTestServer&) = delete;

    bool start(QString* error);
    /// "https://127.0.0.1:<port>/rdap" of the trusted or the untrusted listener.
    QString base(bool trusted = true) const;
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }

private:
    bool openssl(const QStringList& arguments, QString* error);

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    int m_untrustedPort = 0;
};
