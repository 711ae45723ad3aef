/*
 * Sends one whois question to one server and hands the answer back as text. QueryWhoisServer
 * checks the names, then picks the transport: RDAP, a web script or a socket, with port 443 going
 * through the HTTP client. An https server that gives nothing at all over RDAP may still be asked
 * through a web script, but not over a socket. The reason of a failure goes into the optional
 * status, whose cancel flag is passed down to the transport in use. The turn of a server list is
 * kept between calls.
 */
#include "lookup/WhoisQuery.h"

#include "foundation/CHttpGet.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/HttpGetSync.h"
#include "foundation/HttpSettings.h"
#include "foundation/UrlHelpers.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/DnsResolver.h"
#include "lookup/RdapFlattener.h"
#include "lookup/TrimCharacters.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisSocket.h"
#include "platform/ProfileStore.h"
#include "platform/Windows1252Codec.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Counts redirects, not requests: with 5 here queryRdap sends at most six requests.
constexpr int kMaxRdapRedirects = 5;
constexpr quint32 kWebScriptByteCap = 20480;
const QString kHttps = QStringLiteral("https://");

// Compares plain ASCII ranges, as QChar's own letter tests would also admit letters of other
// scripts. Slashes fail too, so a name cannot add a path segment.
bool isQueryNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'-' || c == u'_' || c == u':';
}

/// A domain that can go into a query line or an address unchanged: letters,
/// digits, "-", "." (and "_" and ":" for hosts and IPv6 addresses).
bool isSafeQueryName(const QString& name)
{
    // std::all_of is true for an empty range, so the empty name needs its own test.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isQueryNameChar);
}

/// No line breaks, blanks or other control characters: nothing that could
/// add a line or a header to what is sent.
bool isSafeServerText(const QString& server)
{
    // A ";" passes, so a whole server list can be tested before one host is taken from it.
    return !server.isEmpty() && std::none_of(server.begin(), server.end(), [](QChar c) {
        return c.unicode() <= 0x20 || c.unicode() == 0x7F;
    });
}

QString rdapAddress(const QString& server, const QString& domain)
{
    // A registry's "related" link keeps the registrar's letter case.
    const QString path = QStringLiteral("/domain/") + domain;
    if (server.contains(path, Qt::CaseInsensitive))
        return server;
    return TrimCharacters(server, u"/") + path;
}

// rdapFailure finds the error by the "\n\nRDAP: " written here, and WhoisReferral reads the
// address from the first line, so the layout cannot change on its own.
QString rdapReply(const QString& address, const QString& text)
{
    return QStringLiteral("RDAP: ") + address + QStringLiteral("\n\nRDAP: ") + text + u'\n';
}

/// The error line of a failed RDAP reply ("RDAP: <address>", an empty line,
/// "RDAP: <error>"), or a plain phrase when the reply was no RDAP reply.
QString rdapFailure(const QString& server, const QString& reply)
{
    const QString prefix = QStringLiteral("\n\nRDAP: ");
    const qsizetype at = reply.indexOf(prefix);
    const QString error = at < 0 ? QString() : reply.mid(at + prefix.size()).trimmed();
    return error.isEmpty()
               ? QStringLiteral("The RDAP server %1 gave no usable reply").arg(server)
               : QStringLiteral("The RDAP server %1 answered: %2").arg(server, error);
}

struct GetOptions
{
    QString tag;
    quint32 byteCap = 0;
    bool offerClientCertificate = true;
    const std::atomic<bool>* cancel = nullptr;
};

std::unique_ptr<CHttpGet> runGet(const QString& url, quint32 timeoutMs, bool noRedirect,
                                 const GetOptions& options)
{
    auto request = std::make_unique<CHttpGet>();
    request->SetUrl(url);
    if (!options.offerClientCertificate)
        request->SetClientCertificate(QString());
    request->SetExpectedContentType(QStringLiteral("*"));
    request->SetRequestTag(options.tag);
    request->setByteCap(options.byteCap);
    request->setNoRedirect(noRedirect);
    return RunHttpGetSync(std::move(request), timeoutMs, {}, options.cancel);
}

// Failed ends the query with a reason; NoAnswer lets QueryWhoisServer go on to the web script. A
// 404 is Done, since "no such domain" is an answer too.
enum class Outcome
{
    Done,
    Failed,
    NoAnswer
};

/// RDAP over HTTPS (RFC 9082/9083). Redirects are followed only to https
/// addresses.
Outcome queryRdap(const QString& server, const QString& domain, QString& reply,
                  const std::atomic<bool>* cancel)
{
    const QString address = rdapAddress(server, domain);
    const quint32 timeoutMs = HttpSettings::timeoutMs();
    // url moves with each redirect while address stays, so the reply's first line names the
    // address asked first.
    QString url = address;
    for (int hop = 0; hop <= kMaxRdapRedirects; ++hop) {
        // A public registry service never needs the user's certificate.
        GetOptions options;
        options.offerClientCertificate = false;
        options.cancel = cancel;
        // Redirects are not left to the HTTP client: each target has to come back here to have its
        // scheme tested before it is requested.
        const auto request = runGet(url, timeoutMs, true, options);
        if (!request)
            return Outcome::NoAnswer;
        const QString error = request->GetErrorText();
        if (error == QStringLiteral("Site Redirects")) {
            const QString location = request->GetRedirectUrl().trimmed();
            if (!location.startsWith(kHttps, Qt::CaseInsensitive)) {
                reply = rdapReply(address, QStringLiteral("Redirect refused"));
                return Outcome::Failed;
            }
            url = location;
            continue;
        }
        // A body is used even when an error text came with it, so the 404 test further down is
        // reached only by a reply without a body.
        const QString body = request->replyText();
        if (!body.isEmpty()) {
            QStringList lines;
            // reply is still empty here, which makes rdapFailure use its plain phrase.
            if (!RdapFlattener::flatten(body.toUtf8(), lines))
                return Outcome::Failed;
            reply = QStringLiteral("RDAP: ") + address + QStringLiteral("\n\n") +
                    lines.join(u'\n') + u'\n';
            return Outcome::Done;
        }
        if (error == QStringLiteral("Error: 404")) {
            reply = rdapReply(address, QStringLiteral("404:Domain not found"));
            return Outcome::Done;
        }
        if (!error.isEmpty())
            reply = rdapReply(address, error);
        return error.isEmpty() ? Outcome::NoAnswer : Outcome::Failed;
    }
    reply = rdapReply(address, QStringLiteral("Site redirects too many times"));
    return Outcome::Failed;
}

// The server text goes into the template whole: a ";" list is not rotated on this path.
bool queryWebScript(const QString& proxyTemplate, const QString& server, const QString& domain,
                    QString& reply, const std::atomic<bool>* cancel)
{
    QString url = proxyTemplate;
    url.replace(QStringLiteral("{S}"), UrlEncode(server));
    url.replace(QStringLiteral("{D}"), UrlEncode(domain));
    GetOptions options;
    options.tag = QStringLiteral("WHOIS::::PROXY");
    options.byteCap = kWebScriptByteCap;
    options.cancel = cancel;
    const auto request = runGet(url, HttpSettings::timeoutMs(), false, options);
    if (!request)
        return false;
    reply = request->replyText().trimmed();
    // An empty reply counts as an answer when the request reported no error; a reply with text
    // counts in either case.
    return !reply.isEmpty() || request->GetErrorText().isEmpty();
}

/// The template's request line with the domain, for a web server on the
/// whois port.
QString httpRequestTarget(const QString& commandLine, const QString& domain)
{
    QString line = commandLine;
    line.replace(QStringLiteral("{D}"), domain);
    return line;
}

/// Port 443 speaks TLS, so the template's request goes through the HTTP
/// client: "GET /path?q={D}" becomes https://host/path?q=domain.
bool queryHttpsPort(const QString& host, const QString& commandLine, const QString& domain,
                    int receiveTimeoutMs, QString& reply, const std::atomic<bool>* cancel)
{
    QString target = httpRequestTarget(commandLine, domain).trimmed();
    if (target.startsWith(QStringLiteral("GET "), Qt::CaseInsensitive))
        target = target.mid(4).trimmed();
    // Without the slash the target would run on from the host name. An empty template asks for
    // "/".
    if (!target.startsWith(u'/'))
        target.prepend(u'/');
    GetOptions options;
    options.cancel = cancel;
    // The cast cannot wrap, as QueryWhoisServer has replaced a time-out of 0 or less.
    const auto request = runGet(kHttps + host + target, quint32(receiveTimeoutMs), false, options);
    if (!request || !request->GetErrorText().isEmpty())
        return false;
    reply = request->GetResponseHeaders() + request->replyText();
    RemoveBlocks(reply, QStringLiteral("<"), QStringLiteral(">"));
    return true;
}

void fail(WhoisQueryStatus* status, const QString& why)
{
    if (status)
        status->failure = why;
}

QString systemErrorText(int error)
{
    return error == 0 ? QStringLiteral("unknown error")
                      : QString::fromLocal8Bit(std::strerror(error));
}

/// Whether the way the reply ended makes it a whole reply. A reply cut by
/// the size cap or by a time-out is only part of one: the values it lacks
/// were not taken away from the domain.
bool receiveSucceeded(WhoisSocket::ReceiveEnd end, const QString& host, bool empty, int timeoutMs,
                      int error, WhoisQueryStatus* status)
{
    // Rounds up, so a short wait is not reported as 0 seconds: 1500 ms gives 2499 / 1000 = 2.
    const int seconds = (timeoutMs + 999) / 1000;
    switch (end) {
    case WhoisSocket::ReceiveEnd::Closed:
        if (empty)
            fail(status, QStringLiteral("%1 closed the connection without a reply").arg(host));
        return !empty;
    case WhoisSocket::ReceiveEnd::Truncated:
        if (status)
            status->truncated = true;
        fail(status, QStringLiteral("The reply of %1 was longer than %2 bytes and was cut short")
                         .arg(host)
                         .arg(WhoisSocket::kReplyCap));
        return false;
    case WhoisSocket::ReceiveEnd::TimedOut:
        fail(status, empty ? QStringLiteral("No reply from %1 within %2 seconds").arg(host).arg(seconds)
                           : QStringLiteral("The reply of %1 stopped before it was complete "
                                            "(time-out after %2 seconds)")
                                 .arg(host)
                                 .arg(seconds));
        return false;
    case WhoisSocket::ReceiveEnd::Error:
        fail(status, QStringLiteral("The connection to %1 failed: %2").arg(host, systemErrorText(error)));
        return false;
    case WhoisSocket::ReceiveEnd::Cancelled:
        fail(status, QStringLiteral("The lookup was stopped"));
        return false;
    }
    return false;
}

bool queryTcp(const QString& serverText, const QString& commandLine, const QString& domain,
              int port, int receiveTimeoutMs, QString& reply, WhoisQueryStatus* status)
{
    // The turn is taken once per query, and only on this path, before port 443 branches off.
    const QString server = NextRotatedServer(serverText);
    QString host = server;
    GetUrlHost(host);
    if (port == 443) {
        if (queryHttpsPort(host, commandLine, domain, receiveTimeoutMs, reply,
                           status ? status->cancel : nullptr))
            return true;
        fail(status, QStringLiteral("No reply from %1 over HTTPS").arg(host));
        return false;
    }

    // On port 80 the template supplies the method and path: "GET /w?q={D}" sends "GET /w?q=a.com
    // HTTP/1.1". Without the empty line at the end the server would go on waiting for headers.
    const QString line = port == 80 ? httpRequestTarget(commandLine, domain) +
                                          QStringLiteral(" HTTP/1.1\r\nHost: ") + host +
                                          QStringLiteral("\r\n\r\n")
                                    : BuildWhoisQuery(commandLine, domain);
    WhoisSocket socket(status ? status->cancel : nullptr);
    int error = 0;
    // Connecting and receiving each get receiveTimeoutMs, so a query can take longer than that in
    // all.
    if (!socket.ConnectTcpWithTimeout(host, port, receiveTimeoutMs, error)) {
        fail(status, QStringLiteral("Could not connect to %1 (port %2): %3")
                         .arg(host)
                         .arg(port)
                         .arg(systemErrorText(error)));
        return false;
    }
    if (!socket.SendNarrowText(line, error)) {
        fail(status, QStringLiteral("Could not send the query to %1: %2")
                         .arg(host, systemErrorText(error)));
        return false;
    }
    QByteArray bytes;
    const WhoisSocket::ReceiveEnd end = socket.receiveAll(receiveTimeoutMs, bytes, error);
    socket.close();
    // Decoded before the ending is judged, so a failed query still hands back the part that came.
    reply = DecodeWhoisReply(bytes);
    if (port == 80)
        RemoveBlocks(reply, QStringLiteral("<"), QStringLiteral(">"));
    // Emptiness is judged by the bytes: a page of tags alone can leave an empty text but is still
    // a reply.
    return receiveSucceeded(end, host, bytes.isEmpty(), receiveTimeoutMs, error, status);
}

} // namespace

QString DecodeWhoisReply(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held for a next chunk.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a proxy that converts on assignment, so hasError() can be asked only after
    // this.
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252Codec::decode(bytes);
}

QString BuildWhoisQuery(const QString& commandLine, const QString& domain)
{
    const QString crlf = QStringLiteral("\r\n");
    if (commandLine.isEmpty())
        return domain + crlf;
    // Tested before "{d}", so in a template with both only "{D}" is replaced.
    if (commandLine.contains(QStringLiteral("{D}"))) {
        QString line = commandLine.trimmed();
        line.replace(QStringLiteral("{D}"), domain);
        return line + crlf;
    }
    if (commandLine.contains(QStringLiteral("{d}"))) {
        const qsizetype dot = domain.indexOf(u'.');
        QString line = commandLine.trimmed();
        // For shop.co.uk, "dom {d}" sends "dom shop"; a name without a dot goes in whole.
        line.replace(QStringLiteral("{d}"), dot < 0 ? domain : domain.left(dot));
        return line + crlf;
    }
    return commandLine + u' ' + domain + crlf;
}

// The stored number is the 1-based place of the server used last, kept under the list's own text,
// so an edited list starts its own count. For "a;b;c" the numbers run 1, 2, 3 and then 1 again,
// because a stored 3 is not below the count and is taken as 0.
QString NextRotatedServer(const QString& serverText)
{
    if (serverText.indexOf(u';') <= 0) // a leading ";" makes no list
        return serverText;
    // Something stands before the first ";", so at least one item is left and at() has a valid
    // place.
    const QStringList items = serverText.split(u';', Qt::SkipEmptyParts);
    const int count = int(items.size());
    // One read-modify-write under the store's lock: parallel queries each
    // take their own turn.
    const int next = CurrentCompanyStore()->updateInt(
        QStringLiteral("WS Rotate"), serverText, 0,
        [count](int stored) { return (stored < 0 || stored >= count ? 0 : stored) + 1; });
    return items.at(next - 1);
}

bool QueryWhoisServer(const QString& domain, const QString& serverText, const QString& commandLine,
                      QString& reply, int port, int receiveTimeoutMs, WhoisQueryStatus* status)
{
    reply.clear();
    const QString name = DnsQueryName(domain);
    const QString server = serverText.trimmed();
    if (!isSafeQueryName(name) || !isSafeServerText(server)) {
        fail(status, QStringLiteral("The domain name or the server name cannot be sent"));
        return false;
    }
    if (receiveTimeoutMs <= 0)
        receiveTimeoutMs = kWhoisReceiveTimeoutMs; // every wait has an end
    const std::atomic<bool>* cancel = status ? status->cancel : nullptr;

    if (server.startsWith(kHttps, Qt::CaseInsensitive)) {
        // RDAP and the web script wait for the time-out of HttpSettings; receiveTimeoutMs applies
        // only to queryTcp.
        const Outcome outcome = queryRdap(server, name, reply, cancel);
        if (outcome == Outcome::Failed)
            fail(status, rdapFailure(server, reply));
        if (outcome != Outcome::NoAnswer)
            return outcome == Outcome::Done;
    }
    const QString proxy = WhoisServerSettings::current().GetServerHttpProxy(server);
    if (proxy.size() > 7) {
        if (queryWebScript(proxy, server, name, reply, cancel))
            return true;
        fail(status, QStringLiteral("The web script of %1 gave no reply").arg(server));
        return false;
    }
    if (server.startsWith(kHttps, Qt::CaseInsensitive)) {
        fail(status, QStringLiteral("No reply from the RDAP server %1").arg(server));
        return false; // an RDAP address is no whois host
    }
    return queryTcp(server, commandLine, name, port, receiveTimeoutMs, reply, status);
}
