#include "foundation/HttpGetWorker.h"

#include "foundation/CHttpGet.h"
#include "foundation/Charset.h"
#include "foundation/HttpCurlRuntime.h"
#include "foundation/HttpGetNotice.h"
#include "platform/Windows1252Codec.h"

#include <QDateTime>
#include <QSet>
#include <QUrl>

#include <exception>

namespace {

constexpr unsigned kUtf8CodePage = 65001;

/// The value of the first header line named `name` (any case), trimmed;
/// null when there is none. Only a line that starts with the name counts,
/// so "Content-Location:" is no "Location:".
QString headerValue(const QString& headers, const QString& name)
{
    const QString prefix = name + QLatin1Char(':');
    for (QStringView line : QStringView(headers).split(u'\n')) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size()).trimmed().toString();
    }
    return {};
}

/// The request headers as lines: one per header, the first of two with the
/// same name kept (a header the request has is not added again), "Host"
/// left to the transfer. Headers travel in the "ANSI" code page.
QList<QByteArray> headerLines(const QString& headers, bool post)
{
    QList<QByteArray> lines;
    QSet<QString> names;
    for (QStringView raw : QStringView(headers).split(u'\n')) {
        const QStringView line = raw.trimmed();
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            continue;
        const QString name = line.first(colon).trimmed().toString().toLower();
        if (name == QStringLiteral("host") || names.contains(name))
            continue;
        names.insert(name);
        lines.append(Windows1252Codec::encode(line));
    }
    if (post && !names.contains(QStringLiteral("content-type")))
        lines.append(QByteArrayLiteral("Content-Type: application/x-www-form-urlencoded"));
    if (!names.contains(QStringLiteral("expect")))
        lines.append(QByteArrayLiteral("Expect:")); // no "100-continue" round trip
    return lines;
}

/// The reply decoded once from all its bytes: the code page the headers
/// name, else the one the first chunk names, else UTF-8. NUL bytes carry no
/// text and are dropped.
QString decodeReply(const QString& headers, QByteArray body)
{
    unsigned codePage = CodePageFromCharset(headers);
    if (codePage == 0) {
        codePage = CodePageFromCharset(Windows1252Codec::decode(
            QByteArrayView(body).first(qMin(body.size(), HttpTransfer::kChunkSize))));
    }
    if (codePage == 0)
        codePage = kUtf8CodePage;
    body.removeIf([](char c) { return c == '\0'; });
    QString text;
    CodePageToString(codePage, body, text);
    return text;
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int effectivePort(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                           : 80);
}

/// Scheme, host and port alike (RFC 6454, section 4).
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return sameText(a.scheme(), b.scheme()) && sameText(a.host(), b.host()) &&
           effectivePort(a) == effectivePort(b);
}

} // namespace

void HttpGetWorker::run(CHttpGet& request)
{
    request.m_startTicks.store(CHttpGet::Clock::now().time_since_epoch().count());
    if (HttpCurlRuntime::acquire()) {
        try {
            HttpGetWorker worker(request);
            worker.execute();
        } catch (const std::exception& e) {
            request.m_errorText = QString::fromUtf8(e.what());
        } catch (...) {
            request.m_errorText = QStringLiteral("The request failed");
        }
        HttpCurlRuntime::release();
    } else {
        request.m_errorText = QStringLiteral("The HTTP layer could not be set up");
    }
    request.finish();
}

HttpGetWorker::HttpGetWorker(CHttpGet& request)
    : m_request(request), m_url(request.m_url), m_headers(request.m_requestHeaders),
      m_defaultHeaders(request.m_defaultHeaders), m_postData(request.m_postData),
      m_proxyLogin(request.m_proxyLogin), m_proxyPassword(request.m_proxyPassword),
      m_clientCertificate(request.m_clientCertificate),
      m_expectedContentType(request.m_expectedContentType), m_byteCap(request.m_byteCap),
      m_timeoutMs(request.m_timeoutMs), m_overallLimit(request.m_overallLimit),
      m_noRedirect(request.m_noRedirect)
{
}

bool HttpGetWorker::isCancelled() const
{
    return m_request.isCancelled();
}

bool HttpGetWorker::isClosing() const
{
    return m_request.m_closing.load();
}

void HttpGetWorker::onState(const QString& text)
{
    auto notice = std::make_unique<HttpGetNotice>();
    notice->statusText = text;
    m_request.notifyProgress(kHttpGetStatus | (m_request.m_requestId & 0xFFFF), std::move(notice));
}

void HttpGetWorker::onBytes(qint64 total)
{
    auto notice = std::make_unique<HttpGetNotice>();
    notice->bytesReceived = total;
    m_request.notifyProgress(kHttpGetProgress, std::move(notice));
}

void HttpGetWorker::fail(const QString& errorText)
{
    m_request.m_errorText = errorText;
}

HttpHop HttpGetWorker::makeHop(const QByteArray& encodedUrl) const
{
    HttpHop hop;
    hop.url = encodedUrl;
    hop.post = !m_postData.isEmpty();
    hop.headers = headerLines(m_headers, hop.post);
    if (hop.post)
        hop.body = Windows1252Codec::encode(m_postData);
    hop.proxyLogin = m_proxyLogin;
    hop.proxyPassword = m_proxyPassword;
    hop.timeoutMs = m_timeoutMs;
    hop.deadline = m_deadline;
    hop.byteCap = m_byteCap;
    hop.expectedContentType = m_expectedContentType;
    return hop;
}

void HttpGetWorker::execute()
{
    HttpTransfer transfer(*this);
    if (!transfer.isValid())
        return fail(QStringLiteral("The HTTP session could not be opened"));
    // Owners that wait give up after the time-out; this limit ends requests
    // nobody waits for (alert posts) and stays clear of those owners.
    if (m_overallLimit.count() > 0)
        m_deadline = std::chrono::steady_clock::now() + m_overallLimit;
    else if (m_timeoutMs > 0)
        m_deadline = std::chrono::steady_clock::now() + 2 * std::chrono::milliseconds(m_timeoutMs);
    int hops = 0;
    for (;;) {
        if (m_url.size() >= kMaxUrlLength)
            return fail(QStringLiteral("URL is too long"));
        // The scheme is the trimmed address's own start: an address taken
        // from a reply may begin with a blank.
        const QString trimmed = m_url.trimmed();
        const QUrl url =
            QUrl(trimmed, QUrl::TolerantMode).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
        if (!url.isValid() || url.scheme().isEmpty())
            return fail(QStringLiteral("Error Parsing URL"));
        if (!trimmed.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive) &&
            !trimmed.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
            return fail(QStringLiteral("Not an http request"));
        if (url.host().isEmpty())
            return fail(QStringLiteral("Error Parsing URL"));

        HttpHop hop = makeHop(url.toEncoded());
        HttpHopOutcome out = transfer.perform(hop);
        if (out.end == HttpHopOutcome::End::Failed && out.status == 0 && !hop.post) {
            // A GET that could not be sent goes once more, with the user's
            // client certificate when one is configured.
            hop.clientCertificate = m_clientCertificate;
            out = transfer.perform(hop);
        }
        if (!out.headers.isEmpty())
            m_request.m_responseHeaders = Windows1252Codec::decode(out.headers);

        switch (out.end) {
        case HttpHopOutcome::End::Closing:
            return fail(QStringLiteral("The request was closed"));
        case HttpHopOutcome::End::Cancelled:
            // A cancelled request keeps what it read and counts as done.
            return readReply(out);
        case HttpHopOutcome::End::Failed:
            if (out.status == 200)
                readReply(out);
            return fail(out.errorText);
        case HttpHopOutcome::End::Response:
            break;
        }

        const long status = out.status;
        if (status == 401 || (status == 407 && m_proxyLogin.isEmpty()))
            return fail(QStringLiteral("Access Denied"));
        if (status == 301 || status == 302 || status == 303) {
            if (!followRedirect(out.headers, hops))
                return;
            continue;
        }
        if (status != 200)
            return fail(QStringLiteral("Error: %1").arg(status));
        if (out.contentTypeMissing)
            return fail(QStringLiteral("ContentType Error: Not %1").arg(m_expectedContentType));
        return readReply(out);
    }
}

bool HttpGetWorker::followRedirect(const QByteArray& rawHeaders, int& hops)
{
    const QString location =
        headerValue(Windows1252Codec::decode(rawHeaders), QStringLiteral("Location"));
    if (location.isEmpty()) {
        fail(QStringLiteral("Site redirects with no new location"));
        return false;
    }
    const QUrl current(m_url.trimmed(), QUrl::TolerantMode);
    // Relative locations resolve against the whole current address, port
    // included (RFC 3986, section 5).
    const QUrl target = current.resolved(QUrl(location, QUrl::TolerantMode));
    if (sameText(location, m_url) || sameText(target.toString(), current.toString())) {
        fail(QStringLiteral("Site redirects to same location"));
        return false;
    }
    m_request.m_redirectLocation = location;
    if (m_noRedirect) {
        fail(QStringLiteral("Site Redirects"));
        return false;
    }
    if (++hops > kMaxRedirects) {
        fail(QStringLiteral("Site redirects too many times"));
        return false;
    }
    // Request headers and a form body may carry credentials meant for this
    // origin only: another scheme, host or port gets the default headers and
    // a plain GET, so an https address never hands them to plain http.
    if (!sameOrigin(target, current)) {
        m_headers = m_defaultHeaders;
        m_postData.clear();
    }
    m_url = target.toString(QUrl::FullyEncoded);
    m_request.m_url = m_url;
    return true;
}

void HttpGetWorker::readReply(const HttpHopOutcome& out)
{
    const QString headers = m_request.m_responseHeaders;
    if (!headerValue(headers, QStringLiteral("Last-Modified")).isNull()) {
        m_request.m_lastModified =
            out.lastModified >= 0 ? OleDateTime::fromQDateTime(
                                        QDateTime::fromSecsSinceEpoch(out.lastModified, Qt::UTC))
                                  : OleDateTime::invalid();
    }
    m_request.m_replyText = decodeReply(headers, out.body);
    onBytes(out.body.size()); // once more after the reading loop
}
