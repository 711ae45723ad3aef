#pragma once

#include <QByteArray>

#include <exception>

/// The failures of the SMTP client, by their number. The numbers are what a
/// failed e-mail job reports, so they never change.
enum class SmtpError : int
{
    SendFailed = 102,
    RecvFailed = 103,
    ConnectFailed = 104,
    UnknownServer = 105,
    InvalidSocket = 106,
    HostNameFailed = 107,
    NonBlockingFailed = 108,
    WaitFailed = 109,
    UndefinedSender = 201,
    UndefinedRecipients = 203,
    UndefinedLogin = 204,
    UndefinedPassword = 205,
    BadDigestChallenge = 207,
    DigestServerName = 208,
    UndefinedRecipientMail = 209,
    AfterMailFrom = 300,
    AfterEhlo = 301,
    AfterAuthPlain = 302,
    AfterAuthLogin = 303,
    AfterAuthCramMd5 = 304,
    AfterAuthDigestMd5 = 305,
    AfterDigestResponse = 306,
    AfterData = 307,
    AfterQuit = 308,
    AfterRcptTo = 309,
    MessageBody = 310,
    ServerClosed = 400,
    NotResponding = 402,
    ConnectTimedOut = 403,
    BadLogin = 406,
    AfterLoginUser = 407,
    LackOfMemory = 408,
    ClockFailed = 409,
    AfterStartTls = 413,
    TlsProblem = 414,
    DataBlockFailed = 415,
    StartTlsUnsupported = 416,
    AuthUnsupported = 417,
    CleartextRefused = 418,
};

/// The text shown for an error number; unknown numbers (also 109 and 403,
/// which never had a text of their own) share one text.
QByteArray SmtpErrorText(int code);

/// What the SMTP client throws; it never leaves the thread that runs the
/// client (`SendSmtpMail` turns it into a status text).
class ECSmtp final : public std::exception
{
public:
    explicit ECSmtp(SmtpError error) : m_code(static_cast<int>(error)) {}
    explicit ECSmtp(int code) : m_code(code) {}

    int code() const { return m_code; }
    const char* what() const noexcept override;

private:
    int m_code;
};
