#pragma once

#include <QString>

#include <atomic>

/// One e-mail waiting to be sent, being sent, sent or failed. The worker
/// that sends it reads its texts, which no longer change once it runs, and
/// writes only the status text and then the done or failed flag.
class CEmail final
{
public:
    CEmail(const QString& subject, const QString& fromName, const QString& fromAddress,
           const QString& toName, const QString& toAddress, const QString& furtherRecipients,
           const QString& body, const QString& server, const QString& headerMessage,
           const QString& footerMessage, const QString& login, const QString& password,
           const QString& security, int port);
    CEmail(const CEmail&) = delete;
    CEmail& operator=(const CEmail&) = delete;

    /// Appends to the body; only while the job waits.
    void AppendText(const QString& text);

    /// True when both would go out as the same mail but for their bodies.
    bool sameMailAs(const CEmail& other) const;

    bool isWaiting() const { return !m_started && !isFinished(); }
    bool isRunning() const { return m_started && !isFinished(); }
    bool isFinished() const { return isDone() || isFailed(); }
    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    bool isFailed() const { return m_failed.load(std::memory_order_acquire); }
    /// The error text; read it only once isFailed() is true.
    QString status() const { return m_status; }
    QString body() const { return m_body; }

    /// Marks the job running before its worker starts (or waiting again
    /// when the worker could not be started).
    void markStarted(bool started = true) { m_started = started; }
    /// The worker's work: sends the mail and records the outcome.
    void send();

private:
    QString composeMessage() const;

    QString m_fromAddress;
    QString m_toAddress;
    QString m_furtherRecipients;
    QString m_subject;
    QString m_server;
    QString m_body;
    QString m_headerMessage;
    QString m_footerMessage;
    QString m_fromName;
    QString m_toName;
    int m_port;
    QString m_security;
    QString m_status;
    QString m_login;
    QString m_password;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_failed{false};
    bool m_started = false; // user-interface thread only
};
