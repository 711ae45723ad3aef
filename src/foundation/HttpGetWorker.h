#pragma once

#include "foundation/HttpTransfer.h"

#include <QString>

#include <chrono>

class CHttpGet;
struct HttpHop;

/// The worker thread of one CHttpGet: copies the request's inputs, runs the
/// exchange with its redirect hops, writes the results into the request and
/// posts its completion.
class HttpGetWorker final : public HttpTransferObserver
{
public:
    /// The thread function; every failure ends as an error text.
    static void run(CHttpGet& request);

    /// URLs this long or longer are refused.
    static constexpr qsizetype kMaxUrlLength = 2096;
    /// Redirects followed before the request gives up.
    static constexpr int kMaxRedirects = 10;

    bool isCancelled() const override;
    bool isClosing() const override;
    void onState(const QString& text) override;
    void onBytes(qint64 total) override;

private:
    explicit HttpGetWorker(CHttpGet& request);
    void execute();
    /// Follows a 301, 302 or 303; false when the request ends here.
    bool followRedirect(const QByteArray& rawHeaders, int& hops);
    void readReply(const HttpHopOutcome& out);
    void fail(const QString& errorText);
    HttpHop makeHop(const QByteArray& encodedUrl) const;

    CHttpGet& m_request;
    QString m_url;
    QString m_headers;
    QString m_defaultHeaders;
    QString m_postData;
    QString m_proxyLogin;
    QString m_proxyPassword;
    QString m_clientCertificate;
    QString m_expectedContentType;
    quint32 m_byteCap;
    quint32 m_timeoutMs;
    std::chrono::milliseconds m_overallLimit;
    bool m_noRedirect;
    /// The overall limit (else twice the time-out) from the start of the
    /// first hop; none without either.
    std::chrono::steady_clock::time_point m_deadline{};
};
