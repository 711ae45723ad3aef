/*
 * Delivers one mail message over SMTP, blocking the calling thread. Deliver opens the connection
 * when needed, which covers the greeting, EHLO, optional TLS and login, then sends the sender,
 * recipients, header and body. Commands go out through WriteCommand and replies come in through
 * AwaitReply; both take the step's limits from one table, and timeLeft caps them by the session
 * deadline. m_lastReply links the steps, since the keyword tests read the EHLO reply from it.
 * m_connected tells whether a QUIT is still owed, and error paths clear it before CloseConnection
 * when the link is unusable.
 */
#include "foundation/CSmtp.h"

#include "foundation/ECSmtp.h"
#include "foundation/SmtpBase64.h"
#include "foundation/SmtpConnection.h"
#include "foundation/SmtpMime.h"
#include "foundation/SmtpSasl.h"

#include <QDateTime>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

using SteadyClock = std::chrono::steady_clock;

// A 0 marks a direction the step does not use: the greeting is never written, and the header and
// body get no reply of their own.
struct StepRule
{
    int sendSeconds;
    int receiveSeconds;
    int expectedReply;
    SmtpError error;
};

// Indexed by SmtpStep. The long waits follow RFC 5321 section 4.5.3.2.
constexpr StepRule kCommandTable[] = {
    {0, 300, 220, SmtpError::NotResponding},         // greeting
    {300, 300, 250, SmtpError::AfterEhlo},           // EHLO
    {300, 300, 235, SmtpError::AfterAuthPlain},      // AUTH PLAIN
    {300, 300, 334, SmtpError::AfterAuthLogin},      // AUTH LOGIN
    {300, 300, 334, SmtpError::AfterAuthCramMd5},    // AUTH CRAM-MD5
    {300, 300, 334, SmtpError::AfterAuthDigestMd5},  // AUTH DIGEST-MD5
    {300, 300, 334, SmtpError::AfterDigestResponse}, // DIGEST-MD5 response
    {300, 300, 334, SmtpError::AfterLoginUser},      // user name of AUTH LOGIN
    {300, 300, 235, SmtpError::BadLogin},            // password or final credentials
    {300, 300, 250, SmtpError::AfterMailFrom},       // MAIL FROM
    {300, 300, 250, SmtpError::AfterRcptTo},         // RCPT TO
    {300, 120, 354, SmtpError::AfterData},           // DATA
    {180, 0, 0, SmtpError::DataBlockFailed},         // header and body
    {180, 600, 250, SmtpError::MessageBody},         // end of data
    {300, 300, 221, SmtpError::AfterQuit},           // QUIT
    {300, 300, 220, SmtpError::AfterStartTls},       // STARTTLS
};
// Catches a step without a row, but only the count is checked: rows must stand in the order of
// SmtpStep, whose last member must stay StartTls.
static_assert(std::size(kCommandTable) == static_cast<std::size_t>(SmtpStep::StartTls) + 1);

constexpr int kConnectSeconds = 180;
/// One delivery, from the connection to the end of the data, ends here
/// however slowly but steadily the server answers.
constexpr int kSessionSeconds = 1800;
/// A reply longer than this is not an SMTP reply.
constexpr qsizetype kMaxReply = 65536;

// Shared by all clients in the process; atomic because they may run on different threads.
std::atomic<double> g_timeoutScale{1.0};

const StepRule& rule(SmtpStep step)
{
    return kCommandTable[static_cast<int>(step)];
}

std::chrono::milliseconds scaled(int seconds)
{
    // With a scale of 0.5, 300 seconds become 150000 ms; fractions of a millisecond are cut off.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 * g_timeoutScale));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The code of the last line of a complete reply (RFC 5321 section 4.2.1),
/// or -1 while the reply is incomplete.
int completeReplyCode(const QByteArray& reply)
{
    qsizetype start = 0;
    while (true) {
        const qsizetype end = reply.indexOf("\r\n", start);
        if (end < 0) {
            return -1;
        }
        const QByteArrayView line = QByteArrayView(reply).sliced(start, end - start);
        // In "250-A\r\n250 B\r\n" the first line has "-" after its code and is passed over, and
        // the second gives 250. A bare "250" also ends a reply.
        if (line.size() >= 3 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]) &&
            (line.size() == 3 || line[3] == ' ')) {
            return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
        }
        start = end + 2;
    }
}

/// Turns lone CR and LF into CR LF and doubles a leading "." on every line
/// (RFC 5321 section 4.5.2), so the body can never end the data early.
QByteArray toWireLines(QByteArrayView text)
{
    QByteArray out = SmtpMime::crlfLines(text);
    // This reaches only dots behind a line break; the first line has none before it, hence the
    // separate test below. ".a\n.b" becomes "..a\r\n..b".
    out.replace("\r\n.", "\r\n..");
    if (out.startsWith('.')) {
        out.prepend('.');
    }
    return out;
}

} // namespace

SmtpSecurity SmtpSecurityFromText(QStringView text)
{
    if (text.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0) {
        return SmtpSecurity::None;
    }
    if (text.compare(QLatin1String("TLS"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0) {
        return SmtpSecurity::Tls;
    }
    if (text.compare(QLatin1String("SSL"), Qt::CaseInsensitive) == 0) {
        return SmtpSecurity::Ssl;
    }
    return SmtpSecurity::NotSet;
}

bool ReplyHasKeyword(QByteArrayView reply, QByteArrayView keyword)
{
    const qsizetype n = keyword.size();
    if (n == 0) {
        return false;
    }
    // Starting at 1 and stopping before the last byte keeps reply[at - 1] and reply[at + n] inside
    // the reply. In "250-AUTH LOGIN\r\n" the keyword "AUTH" matches at 4, between "-" and a blank.
    for (qsizetype at = 1; at + n < reply.size(); ++at) {
        const char before = reply[at - 1];
        if (before != ' ' && before != '-' && before != '=') {
            continue;
        }
        if (qstrnicmp(reply.data() + at, keyword.data(), static_cast<size_t>(n)) != 0) {
            continue;
        }
        const char after = reply[at + n];
        if (after == ' ' || after == '=' ||
            (after == '\r' && at + n + 1 < reply.size() && reply[at + n + 1] == '\n')) {
            return true;
        }
    }
    return false;
}

CSmtp::CSmtp()
    : m_localHost(SmtpConnection::localHostName()), m_charSet(QByteArrayLiteral("US-ASCII")),
      m_transferEncoding(QByteArrayLiteral("7bit")),
      m_connection(std::make_unique<SmtpConnection>())
{
}

// Defined here because deleting m_connection needs the complete SmtpConnection type.
// CloseConnection can throw, and an exception leaving a destructor would end the program.
CSmtp::~CSmtp()
{
    try {
        CloseConnection();
    } catch (...) {
        // A failed QUIT changes nothing for a client that is going away.
    }
}

void CSmtp::SetTimeoutScale(double scale)
{
    // Takes effect when the next limit is computed; deadlines already set keep their length.
    g_timeoutScale = scale;
}

void CSmtp::AddTo(const QByteArray& address, const QByteArray& name)
{
    if (address.isEmpty()) {
        throw ECSmtp(SmtpError::UndefinedRecipientMail);
    }
    // The pair holds the name first, the reverse of the parameter order.
    m_to.emplace_back(name, address);
}

void CSmtp::AddBodyLine(const QByteArray& text)
{
    // One entry may hold several lines, as WriteBody normalises the breaks inside it and adds one
    // at its end.
    m_lines.push_back(text);
}

void CSmtp::Deliver()
{
    // Set before connecting, so the time spent on connecting and logging in counts against the
    // session too.
    m_sessionDeadline = SteadyClock::now() + scaled(kSessionSeconds);
    // Stays outside the try block because OpenConnection closes up after its own failures. A
    // connection that is already open is used without a new greeting or login.
    if (!m_connection->isOpen()) {
        OpenConnection();
    }
    try {
        if (m_senderAddress.isEmpty()) {
            throw ECSmtp(SmtpError::UndefinedSender);
        }
        WriteCommand(SmtpStep::MailFrom, "MAIL FROM:<" + m_senderAddress + ">\r\n");
        AwaitReply(SmtpStep::MailFrom);
        if (m_to.empty()) {
            throw ECSmtp(SmtpError::UndefinedRecipients);
        }
        // One refused recipient ends the delivery for all of them, since AwaitReply throws before
        // DATA is sent.
        for (const auto& [name, address] : m_to) {
            WriteCommand(SmtpStep::RcptTo, "RCPT TO:<" + address + ">\r\n");
            AwaitReply(SmtpStep::RcptTo);
        }
        WriteCommand(SmtpStep::Data, "DATA\r\n");
        AwaitReply(SmtpStep::Data);
        // From here until the end mark the server sends no reply, so the header and body are
        // written without waiting for one.
        WriteCommand(SmtpStep::DataBlock, BuildHeader());
        WriteBody();
        // The leading CR LF guarantees that the dot stands alone on its line, whatever was written
        // before it.
        WriteCommand(SmtpStep::EndOfData, "\r\n.\r\n");
        AwaitReply(SmtpStep::EndOfData);
        m_sessionDeadline = SteadyClock::time_point::max(); // QUIT has its own limits
    } catch (const ECSmtp& e) {
        // Must come before CloseConnection, which would otherwise try a QUIT on a dead link. After
        // a time-out the QUIT is still tried, within what is left of the session.
        forgetConnectionAfter(e.code());
        CloseConnection(); // a failing QUIT replaces the first error
        throw;
    }
}

void CSmtp::WriteBody()
{
    if (m_lines.empty()) {
        WriteCommand(SmtpStep::DataBlock, " \r\n");
        return;
    }
    for (const QByteArray& line : m_lines) {
        // Each entry ends in CR LF, so the next one starts a new line and its leading dot is
        // rightly doubled.
        WriteCommand(SmtpStep::DataBlock, toWireLines(line) + "\r\n");
    }
}

void CSmtp::CloseConnection()
{
    try {
        // m_connected is set by an accepted EHLO and cleared by SendQuit, so a second call sends
        // no second QUIT.
        if (m_connected && m_connection->isOpen()) {
            SendQuit();
        }
    } catch (const ECSmtp&) {
        m_connection->close();
        throw;
    }
    m_connected = false;
    m_connection->close();
}

void CSmtp::OpenConnection()
{
    const quint16 port = m_port != 0 ? m_port : SmtpConnection::defaultPort();
    try {
        m_connection->open(m_server, port, scaled(kConnectSeconds));
        // Here the server speaks only inside TLS, so the handshake has to precede the greeting.
        if (m_security == SmtpSecurity::Ssl) {
            TlsHandshake();
        }
        AwaitReply(SmtpStep::Greeting);
        SendEhlo();
        if (m_security == SmtpSecurity::Tls) {
            StartTlsExchange();
            // The server drops what it learned before TLS and may now offer other mechanisms. This
            // also puts an EHLO reply back into m_lastReply, which the AUTH test below reads.
            SendEhlo();
        }
        // When the server offers no AUTH, the session goes on without a login.
        if (m_authenticate && ReplyHasKeyword(m_lastReply, "AUTH")) {
            Authenticate();
        }
    } catch (const ECSmtp& e) {
        // 530: the server wants authentication first and would refuse QUIT.
        if (m_lastReply.startsWith("530")) {
            m_connected = false;
        }
        forgetConnectionAfter(e.code());
        CloseConnection();
        throw;
    }
}

// Clears only the flag; the socket is closed by CloseConnection, which both callers run next.
void CSmtp::forgetConnectionAfter(int code)
{
    // After these the connection cannot carry a QUIT; trying would only
    // replace the real cause with a second failure.
    switch (static_cast<SmtpError>(code)) {
    case SmtpError::ServerClosed:
    case SmtpError::SendFailed:
    case SmtpError::RecvFailed:
    case SmtpError::TlsProblem:
        m_connected = false;
        break;
    default:
        break;
    }
}

// Needs the EHLO reply in m_lastReply. The mechanisms are tried in the fixed order LOGIN, PLAIN,
// CRAM-MD5, DIGEST-MD5, whatever order the server lists. The first usable one is the only attempt:
// a refusal throws, and each branch returns because its commands have overwritten the list.
void CSmtp::Authenticate()
{
    if (m_login.isEmpty()) {
        throw ECSmtp(SmtpError::UndefinedLogin);
    }
    if (m_password.isEmpty()) {
        throw ECSmtp(SmtpError::UndefinedPassword);
    }
    // LOGIN and PLAIN show the password to anyone on the path; only an
    // explicit "None" lets them go over a plain connection.
    const bool clearAllowed = m_connection->isSecure() || m_security == SmtpSecurity::None;
    // Selects the final error. With NotSet on a plain connection, "AUTH PLAIN CRAM-MD5" skips
    // PLAIN and uses CRAM-MD5, while "AUTH PLAIN" alone ends in CleartextRefused.
    bool refusedClear = false;

    if (ReplyHasKeyword(m_lastReply, "LOGIN")) {
        if (clearAllowed) {
            WriteCommand(SmtpStep::AuthLogin, "AUTH LOGIN\r\n");
            AwaitReply(SmtpStep::AuthLogin);
            WriteCommand(SmtpStep::LoginUser, SmtpBase64::encode(m_login) + "\r\n");
            AwaitReply(SmtpStep::LoginUser);
            WriteCommand(SmtpStep::Credentials, SmtpBase64::encode(m_password) + "\r\n");
            AwaitReply(SmtpStep::Credentials);
            return;
        }
        refusedClear = true;
    }
    if (ReplyHasKeyword(m_lastReply, "PLAIN")) {
        if (clearAllowed) {
            // Login and password travel with the command itself, so the reply awaited is the final
            // 235 and not a 334 prompt.
            WriteCommand(SmtpStep::AuthPlain,
                         "AUTH PLAIN " + SmtpSasl::plainResponse(m_login, m_password) + "\r\n");
            AwaitReply(SmtpStep::AuthPlain);
            return;
        }
        refusedClear = true;
    }
    if (ReplyHasKeyword(m_lastReply, "CRAM-MD5")) {
        WriteCommand(SmtpStep::AuthCramMd5, "AUTH CRAM-MD5\r\n");
        AwaitReply(SmtpStep::AuthCramMd5);
        // Skips "334 " to reach the challenge. The shortest complete reply, three digits and CR
        // LF, has five bytes, so the cut stays in range.
        const QByteArray challenge = SmtpBase64::decode(QByteArrayView(m_lastReply).sliced(4));
        const QByteArray answer = SmtpSasl::cramMd5Answer(m_login, m_password, challenge);
        WriteCommand(SmtpStep::Credentials, SmtpBase64::encode(answer) + "\r\n");
        AwaitReply(SmtpStep::Credentials);
        return;
    }
    if (ReplyHasKeyword(m_lastReply, "DIGEST-MD5")) {
        WriteCommand(SmtpStep::AuthDigestMd5, "AUTH DIGEST-MD5\r\n");
        AwaitReply(SmtpStep::AuthDigestMd5);
        const QByteArray challenge = SmtpBase64::decode(QByteArrayView(m_lastReply).sliced(4));
        // The peer address becomes part of the digest as "smtp/" plus the address, so no answer
        // can be computed without it.
        const QByteArray peer = m_connection->peerAddress();
        if (peer.isEmpty()) {
            throw ECSmtp(SmtpError::DigestServerName);
        }
        const QByteArray answer = SmtpSasl::digestMd5Answer(
            m_login, m_password, challenge, SmtpSasl::randomCnonce(), "smtp/" + peer);
        WriteCommand(SmtpStep::DigestResponse, SmtpBase64::encode(answer) + "\r\n");
        AwaitReply(SmtpStep::DigestResponse);
        // An accepted digest brings another 334 instead of 235; this empty line completes the
        // exchange and draws the final code.
        WriteCommand(SmtpStep::Credentials, "\r\n");
        AwaitReply(SmtpStep::Credentials);
        return;
    }
    throw ECSmtp(refusedClear ? SmtpError::CleartextRefused : SmtpError::AuthUnsupported);
}

void CSmtp::SendEhlo()
{
    // EHLO requires an argument, so a fixed word stands in for an empty host name.
    const QByteArray name = m_localHost.isEmpty() ? QByteArrayLiteral("domain") : m_localHost;
    WriteCommand(SmtpStep::Ehlo, "EHLO " + name + "\r\n");
    AwaitReply(SmtpStep::Ehlo);
    // Set only after the 250, so a failure at the greeting or the first EHLO closes the socket
    // without a QUIT.
    m_connected = true;
}

void CSmtp::SendQuit()
{
    // Cleared first, so that a QUIT that fails is not tried again by a later CloseConnection or
    // the destructor.
    m_connected = false;
    WriteCommand(SmtpStep::Quit, "QUIT\r\n");
    AwaitReply(SmtpStep::Quit);
}

void CSmtp::StartTlsExchange()
{
    // Stops here instead of going on unencrypted when TLS was asked for but is not offered.
    if (!ReplyHasKeyword(m_lastReply, "STARTTLS")) {
        throw ECSmtp(SmtpError::StartTlsUnsupported);
    }
    WriteCommand(SmtpStep::StartTls, "STARTTLS\r\n");
    AwaitReply(SmtpStep::StartTls);
    TlsHandshake();
}

void CSmtp::TlsHandshake()
{
    try {
        // Has the connect limit to itself; the session deadline is looked at again only with the
        // next read or write.
        m_connection->startTls(m_server, scaled(kConnectSeconds));
    } catch (const ECSmtp&) {
        // A half-made TLS session cannot carry a QUIT.
        m_connected = false;
        throw;
    }
}

std::chrono::milliseconds CSmtp::timeLeft(SteadyClock::time_point stepDeadline) const
{
    const SteadyClock::time_point end = std::min(stepDeadline, m_sessionDeadline);
    // Rounds up so that a remainder of 0.4 ms counts as 1 ms and not as expired. With 300 seconds
    // for the step but 20 left in the session, the result is 20 seconds.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - SteadyClock::now());
    if (left.count() <= 0) {
        throw ECSmtp(SmtpError::NotResponding);
    }
    return left;
}

void CSmtp::WriteCommand(SmtpStep step, QByteArrayView bytes)
{
    // Sends the bytes as given, so callers must supply the closing CR LF.
    m_connection->writeAll(bytes, timeLeft(SteadyClock::now() + scaled(rule(step).sendSeconds)));
}

void CSmtp::AwaitReply(SmtpStep step)
{
    // The limit holds for the whole reply: a server that sends it a byte at a
    // time gets no more time than one that sends nothing.
    const SteadyClock::time_point deadline = SteadyClock::now() + scaled(rule(step).receiveSeconds);
    QByteArray reply;
    int code = -1;
    while (code < 0) {
        // The limit is computed afresh for each read, so it shrinks as the deadline nears.
        reply += m_connection->readSome(timeLeft(deadline));
        if (reply.size() > kMaxReply) {
            throw ECSmtp(SmtpError::LackOfMemory);
        }
        // Parses from the start each time, because a line may arrive split over two reads.
        code = completeReplyCode(reply);
    }
    // Stored before the code is checked, so that OpenConnection can recognise a 530 in a reply
    // that made this method throw.
    m_lastReply = reply;
    if (code != rule(step).expectedReply) {
        throw ECSmtp(rule(step).error);
    }
}

QByteArray CSmtp::BuildHeader() const
{
    // Mail dates use English month names whatever the system's language.
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDateTime now = QDateTime::currentDateTime();
    if (!now.isValid()) {
        throw ECSmtp(SmtpError::ClockFailed);
    }
    if (m_to.empty()) {
        throw ECSmtp(SmtpError::UndefinedRecipients);
    }
    // Date and time come from the same clock reading, so midnight cannot fall between them.
    const QDate date = now.date();
    const QTime time = now.time();
    QByteArray header = QByteArrayLiteral("Date: ") + QByteArray::number(date.day()) + ' ' +
                        kMonths[date.month() - 1] + ' ' + QByteArray::number(date.year()) + ' ' +
                        QByteArray::number(time.hour()) + ':' + QByteArray::number(time.minute()) +
                        ':' + QByteArray::number(time.second()) + "\r\n";

    if (m_senderAddress.isEmpty()) {
        throw ECSmtp(SmtpError::UndefinedSender);
    }
    header += "From: " + m_senderName + " <" + m_senderAddress + ">\r\n";
    if (!m_mailer.isEmpty()) {
        header += "X-Mailer: " + m_mailer + "\r\n";
    }
    if (!m_replyTo.isEmpty()) {
        header += "Reply-To: " + m_replyTo + "\r\n";
    }
    // Values other than 2 and 4 count as normal.
    switch (m_priority) {
    case 2:
        header += "X-Priority: 2 (High)\r\n";
        break;
    case 4:
        header += "X-Priority: 4 (Low)\r\n";
        break;
    default:
        header += "X-Priority: 3 (Normal)\r\n";
        break;
    }
    header += "To: ";
    // Two recipients give "n1<a1>,n2<a2>", with no comma at the end.
    for (std::size_t i = 0; i < m_to.size(); ++i) {
        if (i > 0) {
            header += ',';
        }
        header += m_to[i].first + '<' + m_to[i].second + '>';
    }
    header += "\r\n";
    header += m_subject.isEmpty() ? QByteArrayLiteral("Subject:  \r\n")
                                  : "Subject: " + m_subject + "\r\n";
    header += "MIME-Version: 1.0\r\n";
    header += "Content-type: text/plain; charset=\"" + m_charSet + "\"\r\n";
    // The second CR LF makes the empty line that ends the header; without it the first body line
    // would be taken for a header field.
    header += "Content-Transfer-Encoding: " + m_transferEncoding + "\r\n\r\n";
    return header;
}
