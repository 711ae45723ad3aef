/*
 * Runs a Python script as a child process and reads what it reports, line by line, from its
 * standard output. The first line is READY plus a JSON object of ports, which start() keeps for
 * port(); each later line is taken as one message in JSON by nextMessage(). So start() has to
 * succeed before the others give useful answers.
 */
#include "SmtpPeer.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

SmtpPeer::SmtpPeer() = default;

SmtpPeer::~SmtpPeer()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.closeWriteChannel(); // the script ends when its input closes
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

QString SmtpPeer::start()
{
    if (!m_dir.isValid()) {
        return QStringLiteral("no temporary folder");
    }
    // Errors of the script go to the test's own error output, so they can't mix with the lines
    // read here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(KESTRAVA_TEST_DATA "/smtp/smtp_peer.py"),
                     QStringLiteral("--dir"), m_dir.path()});
    if (!m_process.waitForStarted(10000)) {
        return QStringLiteral("python3 did not start: ") + m_process.errorString();
    }
    const std::optional<QByteArray> line = readLine(60000);
    if (!line || !line->startsWith("READY ")) {
        return QStringLiteral("the SMTP peers did not come up (is python3-aiosmtpd installed?)");
    }
    // Skips the six characters of "READY ".
    m_ports = QJsonDocument::fromJson(line->mid(6)).object();
    return {};
}

int SmtpPeer::port(const QString& listener) const
{
    // A name missing from the object gives 0.
    return m_ports.value(listener).toInt();
}

QString SmtpPeer::caFile() const
{
    return m_dir.filePath(QStringLiteral("ca.pem"));
}

std::optional<QByteArray> SmtpPeer::readLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // A complete line already buffered is returned even if the script has ended or the time is up.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            return std::nullopt;
        }
        // Part of a line also ends this wait, so each round waits only for the time left.
        m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    return m_process.readLine().trimmed();
}

std::optional<SmtpPeer::Message> SmtpPeer::nextMessage(int timeoutMs)
{
    // No message in time and an ended script both give nullopt.
    const std::optional<QByteArray> line = readLine(timeoutMs);
    if (!line) {
        return std::nullopt;
    }
    const QJsonObject o = QJsonDocument::fromJson(*line).object();
    Message m;
    m.listener = o.value(QStringLiteral("listener")).toString();
    m.mailFrom = o.value(QStringLiteral("mail_from")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("rcpt_tos")).toArray()) {
        m.rcptTos << v.toString();
    }
    m.data = QByteArray::fromBase64(o.value(QStringLiteral("data")).toString().toLatin1());
    m.mechanism = o.value(QStringLiteral("mechanism")).toString();
    m.login = o.value(QStringLiteral("login")).toString();
    m.tls = o.value(QStringLiteral("tls")).toBool();
    return m;
}
