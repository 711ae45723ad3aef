#pragma once

#include <QString>

/// Sends one message through `CSmtp` on the calling thread: one recipient,
/// reply-to equal to the sender, normal priority. Pure-ASCII texts go out as
/// they are; a body or subject beyond ASCII goes out as UTF-8 (quoted-
/// printable body, encoded-word subject and names). Returns false with the
/// error text in `status` when anything fails (including the closing QUIT);
/// `status` is left alone on success.
bool SendSmtpMail(const QString& message, QString& status, const QString& subject,
                  const QString& senderName, const QString& senderAddress,
                  const QString& recipientName, const QString& recipientAddress,
                  const QString& server, const QString& login, const QString& password,
                  const QString& security, int port);
