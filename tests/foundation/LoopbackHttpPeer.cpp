/*
 * Builds a throw-away certificate authority with the openssl command, signs three certificates
 * with it and runs a Python server that uses them. start() does this in a fixed order: the
 * authority, the certificates it signs, the joined client file, then the server, whose first
 * output line is a JSON object with its ports. Those ports are kept in a map from which port() and
 * url() answer. All generated files live in one temporary folder, and the destructor ends the
 * server process.
 */
#include "LoopbackHttpPeer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Limits each openssl command, and separately the whole wait for the server's first line.
constexpr int kProcessWaitMs = 30000;

} // namespace

LoopbackHttpPeer::~LoopbackHttpPeer()
{
    // This also covers a peer whose start() failed before the process was launched.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the peer ends when its input closes
    // A peer that ignores the closed input is killed after 5 seconds, and the second wait lets the
    // process be reaped before QProcess is destroyed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// Runs one openssl command to its end and returns true only for a normal exit with code 0. The
// working directory is the temporary folder, which is why callers can pass bare names such as
// "ca.pem".
bool LoopbackHttpPeer::run(const QStringList& arguments, QString* error)
{
    QProcess p;
    p.setWorkingDirectory(m_dir.path());
    // With both channels merged, readAll() below puts openssl's error output into the reason.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    if (!p.waitForFinished(kProcessWaitMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(arguments.join(u' '), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// Makes `name`.key, `name`.csr and `name`.pem, the last signed by the test authority. ca.pem and
// ca.key must already exist in the folder.
bool LoopbackHttpPeer::makeLeaf(const QString& name, const QString& subject,
                                const QString& extensions, QString* error)
{
    QFile ext(m_dir.filePath(name + QStringLiteral(".ext")));
    if (!ext.open(QIODevice::WriteOnly) || ext.write(extensions.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write ") + ext.fileName();
        return false;
    }
    // Closing flushes the extensions to disk before openssl reads them by name.
    ext.close();
    // The first command makes a key and a signing request, the second signs that request, and a
    // failure of the first skips the second. The key is left unencrypted by -nodes, so no command
    // stops to ask for a passphrase.
    return run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                QStringLiteral("-out"), name + QStringLiteral(".csr"), QStringLiteral("-subj"),
                subject},
               error) &&
           run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                name + QStringLiteral(".csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                QStringLiteral("-out"), name + QStringLiteral(".pem"), QStringLiteral("-extfile"),
                name + QStringLiteral(".ext")},
               error);
}

bool LoopbackHttpPeer::start(QString* error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The && chain stops at the first failure, so `error` keeps the reason of the command that
    // failed. The authority comes first because each makeLeaf() call signs with it.
    const bool certificates =
        run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
             QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-subj"), QStringLiteral("/CN=Kestrava Loopback Test CA"),
             QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
             QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
            error) &&
        makeLeaf(QStringLiteral("server"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("subjectAltName=IP:127.0.0.1,IP:127.0.0.2\n"
                                "extendedKeyUsage=serverAuth\n"),
                 error) &&
        makeLeaf(QStringLiteral("wrong"), QStringLiteral("/CN=wrong.example"),
                 QStringLiteral("subjectAltName=DNS:wrong.example\n"
                                "extendedKeyUsage=serverAuth\n"),
                 error) &&
        makeLeaf(QStringLiteral("client"), QStringLiteral("/CN=Kestrava Loopback Client"),
                 QStringLiteral("extendedKeyUsage=clientAuth\n"), error);
    if (!certificates)
        return false;

    // The key is appended to the certificate that makeLeaf() wrote, which gives clientPemFile()
    // both parts. Append mode matters here: plain WriteOnly would truncate the certificate.
    QFile clientPem(clientPemFile());
    QFile clientKey(m_dir.filePath(QStringLiteral("client.key")));
    if (!clientKey.open(QIODevice::ReadOnly) || !clientPem.open(QIODevice::Append) ||
        clientPem.write(clientKey.readAll()) < 0) {
        *error = QStringLiteral("cannot join the client certificate and key");
        return false;
    }
    // Flushes the appended key, so that whoever opens the file by path finds it complete.
    clientPem.close();

    m_process.setProgram(QStringLiteral("/usr/bin/python3"));
    m_process.setArguments(
        {QStringLiteral(KESTRAVA_TEST_DATA "/http/loopback_http_server.py"),
         QStringLiteral("--cert"), m_dir.filePath(QStringLiteral("server.pem")),
         QStringLiteral("--key"), m_dir.filePath(QStringLiteral("server.key")),
         QStringLiteral("--wrong-cert"), m_dir.filePath(QStringLiteral("wrong.pem")),
         QStringLiteral("--wrong-key"), m_dir.filePath(QStringLiteral("wrong.key")),
         QStringLiteral("--client-ca"), caFile()});
    // The peer's error output goes to the test's own, while its standard output stays readable
    // here for the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    // One deadline covers all rounds of the loop: if part of a line arrives after 10 seconds, the
    // next wait gets only the remaining 20.
    const QDeadlineTimer deadline(kProcessWaitMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning ||
            !m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            *error = QStringLiteral("the loopback peer did not come up");
            return false;
        }
    }
    const QJsonObject ports = QJsonDocument::fromJson(m_process.readLine()).object();
    // A key absent from the JSON, or a line that is not valid JSON, gives port 0 through toInt().
    m_ports = {{Kind::Plain, ports.value(QStringLiteral("plain")).toInt()},
               {Kind::OtherHost, ports.value(QStringLiteral("plain2")).toInt()},
               {Kind::Tls, ports.value(QStringLiteral("tls")).toInt()},
               {Kind::WrongName, ports.value(QStringLiteral("wrong")).toInt()},
               {Kind::ClientAuth, ports.value(QStringLiteral("clientauth")).toInt()}};
    // Only these two ports are required. The other kinds may stay at 0 and start() still succeeds,
    // so tests that use them can ask port() first.
    if (port(Kind::Plain) == 0 || port(Kind::Tls) == 0) {
        *error = QStringLiteral("the loopback peer reported no ports");
        return false;
    }
    return true;
}

// Returns 0 for a kind without an entry, which is the case for all kinds before start() has read
// the ports.
int LoopbackHttpPeer::port(Kind kind) const
{
    const auto it = m_ports.find(kind);
    return it == m_ports.end() ? 0 : it->second;
}

QString LoopbackHttpPeer::url(Kind kind, const QString& pathAndQuery) const
{
    const bool tls = kind == Kind::Tls || kind == Kind::WrongName || kind == Kind::ClientAuth;
    const QString host =
        kind == Kind::OtherHost ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.1");
    // The path goes in last because a later arg() call would take a percent escape in it, such as
    // %20, for a place marker.
    return QStringLiteral("%1://%2:%3%4")
        .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host)
        .arg(port(kind))
        .arg(pathAndQuery);
}
