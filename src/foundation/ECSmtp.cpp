/*
 * Translates SMTP failure numbers into readable texts through a fixed table. The exception carries
 * just the number, and its what() is the same for every failure, so a handler that wants the
 * specific text passes code() to the lookup.
 */
#include "foundation/ECSmtp.h"

namespace {

// One row of the lookup table; the text points to a string literal, so nothing has to be freed.
struct ErrorText
{
    // Compared for equality, so gaps between numbers are fine. The table also has rows without an
    // enumerator in SmtpError, such as 100 and 405, which can still arrive through the constructor
    // that takes a plain int.
    int code;
    const char* text;
};

// Several texts keep the spelling users and their support notes already know.
constexpr ErrorText kErrorTexts[] = {
    {0, ""},
    {100, "Unable to initialise winsock2"},
    {101, "Wrong version of the winsock2"},
    {102, "Function send() failed"},
    {103, "Function recv() failed"},
    {104, "Function connect failed"},
    {105, "Unable to determine remote server"},
    {106, "Invalid winsock2 socket"},
    {107, "Function hostname() failed"},
    {108, "Function ioctlsocket() failed"},
    {110, "Improper IPv4 address"},
    {200, "Undefined message header"},
    {201, "Undefined mail sender"},
    {202, "Undefined message subject"},
    {203, "Undefined at least one reciepent"},
    {204, "Undefined user login"},
    {205, "Undefined user password"},
    {206, "Invalid user login or password"},
    {207, "Server returned a bad digest MD5 response"},
    {208, "Unable to determine server name for digest MD5 response"},
    {209, "Undefined recipent mail"},
    {300, "Server returned error after sending MAIL FROM"},
    {301, "Server returned error after sending EHLO"},
    {302, "Server returned error after sending AUTH PLAIN"},
    {303, "Server returned error after sending AUTH LOGIN"},
    {304, "Server returned error after sending AUTH CRAM-MD5"},
    {305, "Server returned error after sending AUTH DIGEST-MD5"},
    {306, "Server returned error after sending MD5 DIGEST"},
    {307, "Server returned error after sending DATA"},
    {308, "Server returned error after sending QUIT"},
    {309, "Server returned error after sending RCPT TO"},
    {310, "Error in message body"},
    {400, "Server has closed the connection"},
    {401, "Server is not ready"},
    {402, "Server not responding"},
    {404, "Attachment file does not exist"},
    {405, "Message is too big"},
    {406, "Bad login or password"},
    {407, "Undefined xyz SMTP response"},
    {408, "Lack of memory"},
    {409, "time() error"},
    {410, "RecvBuf is empty"},
    {411, "SendBuf is empty"},
    {412, "Specified line number is out of message size"},
    {413, "Server returned error after sending STARTTLS"},
    {414, "SSL problem"},
    {415, "Failed to send data block"},
    {416, "The STARTTLS command is not supported by the server"},
    {417, "AUTH LOGIN is not supported by the server"},
    {418, "The login would travel unencrypted: set the SMTP security to TLS, SSL or None"},
};

} // namespace

QByteArray SmtpErrorText(int code)
{
    // A linear scan that returns at the first match, so the rows need no sorting, but a second row
    // with the same number would never be reached.
    for (const ErrorText& e : kErrorTexts) {
        if (e.code == code) {
            return QByteArray(e.text);
        }
    }
    // Reached when no row matches; a new SmtpError value without a row in the table ends up here
    // too.
    return QByteArrayLiteral("Undefined error id (Incorrect SMTP Port?)");
}

const char* ECSmtp::what() const noexcept
{
    // A literal outlives the exception object and needs no allocation, which suits a noexcept
    // function.
    return "SMTP failure";
}
