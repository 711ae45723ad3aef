#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <memory>

/// What one exchange with a server sends.
struct HttpHop
{
    QByteArray url;            ///< fully encoded, http or https
    QList<QByteArray> headers; ///< "Name: value" lines
    bool post = false;
    QByteArray body;
    QString clientCertificate; ///< PEM file with certificate and key; empty for none
    QString proxyLogin;
    QString proxyPassword;
    quint32 timeoutMs = 0; ///< connect and stall limits are a third of it; 0 = none of ours
    /// The whole request, redirects included, ends here; none when default.
    std::chrono::steady_clock::time_point deadline{};
    quint32 byteCap = 0;
    QString expectedContentType; ///< a 200 reply's headers must contain it; empty or "*" = any
};

/// What came of an exchange.
struct HttpHopOutcome
{
    enum class End
    {
        Response,  ///< a final status was read (and, for 200, the body)
        Cancelled, ///< the request was cancelled; what was read is kept
        Closing,   ///< the request is being deleted
        Failed,    ///< the transfer failed; see errorText
    };
    End end = End::Failed;
    long status = 0;    ///< the final status code, 0 when none was read
    QByteArray headers; ///< raw headers of the final response, status line first, CR LF lines
    QByteArray body;    ///< reply bytes read (200 replies only)
    bool contentTypeMissing = false;
    QString errorText;
    long long lastModified = -1; ///< seconds since 1970 UTC; -1 when absent or unreadable
};

/// What a transfer reports to the worker, on the worker thread.
class HttpTransferObserver
{
public:
    virtual ~HttpTransferObserver() = default;
    virtual bool isCancelled() const = 0;
    virtual bool isClosing() const = 0;
    virtual void onState(const QString& text) = 0;
    virtual void onBytes(qint64 total) = 0;
};

/// The libcurl easy handle of one request, reused for each of its redirect
/// hops. HTTP/1.1, no automatic redirects, no compression, TLS peers always
/// verified; proxies come from the environment (http_proxy, https_proxy,
/// no_proxy).
class HttpTransfer final
{
public:
    /// The reply is read in chunks of this many bytes; the cancel test and the
    /// byte cap apply per chunk.
    static constexpr qsizetype kChunkSize = 2048;
    /// A reply longer than this fails as cut off, unless the request's own
    /// byte cap, at most this, ends it first.
    static constexpr qint64 kMaxReplyBytes = 64LL * 1024 * 1024;
    /// The header lines of one response stop being read here.
    static constexpr qsizetype kMaxHeaderBytes = 256 * 1024;

    explicit HttpTransfer(HttpTransferObserver& observer);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    bool isValid() const;
    HttpHopOutcome perform(const HttpHop& hop);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
