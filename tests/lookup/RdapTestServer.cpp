/*
 * Brings up the TLS peer for the RDAP tests and shuts it down again. start() first has the openssl
 * command make a CA, a server certificate signed by it and a separate self-signed one, all in a
 * temporary folder. It then launches the Python server with these files and reads the two
 * listening ports from its first output line. base() builds addresses from those ports, so it is
 * of use only after start() has returned true.
 */
#include "RdapTestServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Limits each openssl run, and separately the whole wait for the peer's first line.
constexpr int kWaitMs = 30000;
}

// Ends the peer before the members go, as the certificate folder is removed with them. A peer that
// ignores its closed input for five seconds is killed.
RdapTestServer::~RdapTestServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel(); // the server ends when its input closes
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

// Runs in the temporary folder, so bare file names such as "ca.key" in the arguments are created
// and found there. On failure the error text holds the first argument and all that the command
// printed; merging the channels is what brings its error output into it.
bool RdapTestServer::openssl(const QStringList& arguments, QString* error)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    // The wait also fails when the program cannot be started, so a missing openssl command ends
    // here too.
    if (!p.waitForFinished(kWaitMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.first(), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

bool RdapTestServer::start(QString* error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // No passphrase is set on the keys, since nobody is there to type one when the peer loads
    // them.
    const QStringList ecKey{
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // Clients check the address against this extension. The self-signed certificate takes it from
    // the command line; the CA-signed one takes it from the file below, because signing a request
    // does not copy extensions by default.
    const QString san = QStringLiteral("subjectAltName=IP:127.0.0.1");
    QFile ext(m_dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly) ||
        ext.write("subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n") < 0) {
        *error = QStringLiteral("cannot write the certificate extensions");
        return false;
    }
    // Closing writes out the buffered text before openssl reads the file.
    ext.close();
    // The steps build on each other: the CA comes first, then the server's request, then its
    // signing with the CA key. The chain stops at the first failure, whose text is then in error.
    const bool made =
        openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                    QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=Lookup Test CA"),
                                QStringLiteral("-addext"),
                                QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                QStringLiteral("-addext"),
                                QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                error) &&
        openssl(QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey +
                    QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                QStringLiteral("-out"), QStringLiteral("server.csr"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                error) &&
        openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                 QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                 QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                 QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                 QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                error) &&
        // Right name, but signed by nobody the client trusts.
        openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                    QStringList{QStringLiteral("-keyout"), QStringLiteral("untrusted.key"),
                                QStringLiteral("-out"), QStringLiteral("untrusted.pem"),
                                QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                                QStringLiteral("-addext"), san},
                error);
    if (!made)
        return false;

    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(
        {QStringLiteral(KESTRAVA_TEST_DATA "/lookup/rdap_server.py"), QStringLiteral("--cert"),
         m_dir.filePath(QStringLiteral("server.pem")), QStringLiteral("--key"),
         m_dir.filePath(QStringLiteral("server.key")), QStringLiteral("--untrusted-cert"),
         m_dir.filePath(QStringLiteral("untrusted.pem")), QStringLiteral("--untrusted-key"),
         m_dir.filePath(QStringLiteral("untrusted.key")), QStringLiteral("--folder"),
         QStringLiteral(KESTRAVA_TEST_DATA "/lookup/rdap")});
    // The peer's error output goes straight to the test's own, which leaves its standard output to
    // the line with the ports.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    const QDeadlineTimer deadline(kWaitMs);
    // Data may arrive in pieces, so the loop goes on until a whole line is there. Each wait gets
    // only the time left of the one deadline, and a peer that has exited ends the loop at once.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning ||
            !m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            *error = QStringLiteral("the RDAP peer did not come up");
            return false;
        }
    }
    // The line is a JSON object such as {"tls": 40001, "untrusted": 40002}. Text that does not
    // parse gives an empty object, and a missing port reads as 0, so the check below catches both.
    const QJsonObject ports = QJsonDocument::fromJson(m_process.readLine()).object();
    m_port = ports.value(QStringLiteral("tls")).toInt();
    m_untrustedPort = ports.value(QStringLiteral("untrusted")).toInt();
    if (m_port == 0 || m_untrustedPort == 0) {
        *error = QStringLiteral("the RDAP peer reported no ports");
        return false;
    }
    return true;
}

QString RdapTestServer::base(bool trusted) const
{
    // There is no slash at the end; callers add "/domain/" and the name themselves.
    return QStringLiteral("https://127.0.0.1:%1/rdap").arg(trusted ? m_port : m_untrustedPort);
}
