#pragma once

#include "platform/OleDateTime.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CHttpGetArray;
class HttpGetNotice;
class HttpGetWorker;
class WorkerMailbox;

/// One HTTP or HTTPS request, GET or POST, carried out on a worker thread of
/// its own.
///
/// The owner fills the request, starts it and either lets the worker report
/// through a mailbox (progress, connection states and one completion notice)
/// or waits for it on its own thread. The reply is held as decoded text; an
/// empty error text means success. Results may be read once the request is
/// no longer running (or when its completion notice arrives).
class CHttpGet final
{
public:
    using Clock = std::chrono::steady_clock;

    /// Every message id below this one is not delivered.
    static constexpr int kFirstUserMessage = 1024;

    /// Reads "Settings"/"HTTP User Agent" for the default request headers.
    CHttpGet();
    /// Stops a running worker (it aborts at its next callback) and waits for
    /// it, so nothing the worker touches is freed under it.
    ~CHttpGet();
    CHttpGet(const CHttpGet&) = delete;
    CHttpGet& operator=(const CHttpGet&) = delete;

    // Inputs, set by the owner before StartRequest.
    void SetRequestTag(const QString& tag) { m_requestTag = tag; }
    QString GetRequestTag() const { return m_requestTag; }
    void SetPostData(const QString& data) { m_postData = data; }
    QString GetPostData() const { return m_postData; }
    void SetExpectedContentType(const QString& type) { m_expectedContentType = type; }
    QString GetExpectedContentType() const { return m_expectedContentType; }
    /// Extra request headers, CR LF separated; the first of two headers with
    /// the same name wins.
    void SetRequestHeaders(const QString& headers) { m_requestHeaders = headers; }
    QString GetRequestHeaders() const { return m_requestHeaders; }
    void SetUrl(const QString& url) { m_url = url; }
    /// The PEM file offered when a send fails; empty offers none.
    void SetClientCertificate(const QString& path) { m_clientCertificate = path; }
    QString GetClientCertificate() const { return m_clientCertificate; }
    QString GetUrl() const { return m_url; }
    void SetProxyLogin(const QString& login) { m_proxyLogin = login; }
    QString GetProxyLogin() const { return m_proxyLogin; }
    void SetProxyPassword(const QString& password) { m_proxyPassword = password; }
    QString GetProxyPassword() const { return m_proxyPassword; }

    /// Reading stops once this many reply bytes were read (within one
    /// 2048-byte chunk); 0 = no cap.
    quint32 byteCap() const { return m_byteCap; }
    void setByteCap(quint32 cap) { m_byteCap = cap; }
    /// Its low 16 bits name the request in connection-state notices.
    qint32 requestId() const { return m_requestId; }
    void setRequestId(qint32 id) { m_requestId = id; }
    /// The mailbox message of every notice; none go out below 1024.
    int messageId() const { return m_messageId; }
    void setMessageId(int id) { m_messageId = id; }
    /// A redirect ends the request with "Site Redirects" instead of being
    /// followed.
    bool noRedirect() const { return m_noRedirect; }
    void setNoRedirect(bool on) { m_noRedirect = on; }
    /// Progress and connection-state notices go out while this is set.
    bool progressEnabled() const { return m_progress.load(); }
    void setProgressEnabled(bool on) { m_progress.store(on); }
    /// The mailbox that receives the notices; null = no notices.
    std::shared_ptr<WorkerMailbox> notifyMailbox() const;
    void setNotifyMailbox(std::shared_ptr<WorkerMailbox> mailbox);
    quint32 timeoutMs() const { return m_timeoutMs; }
    /// The whole request ends after this long, whatever the time-out. Zero
    /// (the default) gives twice the time-out, and no limit when the
    /// time-out is 0: owners that wait give up on their own, and this stays
    /// clear of them. Requests nobody waits for set it.
    void setOverallLimit(std::chrono::milliseconds limit) { m_overallLimit = limit; }

    /// Starts the worker. A non-null URL replaces the one set; a non-null
    /// mailbox becomes the notify mailbox. False only when the request was
    /// started before (a request runs once).
    bool StartRequest(const QString& url, quint32 timeoutMs,
                      std::shared_ptr<WorkerMailbox> notify = {});
    /// Gives up a running request: no more notices, and the registry takes
    /// it over (it is cancelled and freed by the exit sweep). False, with
    /// nothing changed, when the request is not running.
    bool Abandon();
    bool Abandon(CHttpGetArray& registry);
    /// Makes a running worker abort and waits for it; false when none ran.
    bool StopWorker();

    bool isRunning() const { return m_running.load(std::memory_order_acquire); }
    /// Waits up to `wait` for the worker to finish; true when it is not running.
    bool waitFinished(std::chrono::milliseconds wait) const;
    /// When the worker started (the epoch while it has not).
    Clock::time_point startTime() const;
    Clock::time_point endTime() const { return m_endTime; }
    /// Set by the registry; the worker stops reading at its next chunk.
    bool isCancelled() const { return m_cancelled.load(); }
    void markCancelled() { m_cancelled.store(true); }
    /// Unique for the life of the process; never reused.
    std::uint64_t serial() const { return m_serial; }

    // Results, written by the worker.
    void SetErrorText(const QString& text) { m_errorText = text; }
    QString GetErrorText() const { return m_errorText; }
    void SetRedirectUrl(const QString& location) { m_redirectLocation = location; }
    QString GetRedirectUrl() const { return m_redirectLocation; }
    void SetResponseHeaders(const QString& headers) { m_responseHeaders = headers; }
    QString GetResponseHeaders() const { return m_responseHeaders; }
    QString replyText() const { return m_replyText; }
    /// Carriers that never run a worker fill the reply themselves.
    void setReplyText(const QString& text) { m_replyText = text; }
    /// The Last-Modified time of a 200 reply (UTC); day 0 when absent,
    /// invalid when the header could not be read.
    OleDateTime lastModified() const { return m_lastModified; }

    /// The completion notice of the request as it stands now.
    std::unique_ptr<HttpGetNotice> makeCompletionNotice() const;

private:
    friend class HttpGetWorker;
    friend class CHttpGetArray;

    /// Posts a progress or state notice when a mailbox is set, the message id
    /// is at least 1024 and the progress flag is on.
    void notifyProgress(long long code, std::unique_ptr<HttpGetNotice> notice);
    /// The worker's last step: marks the request finished and posts its
    /// completion.
    void finish();
    CHttpGetArray* registry() const { return m_registry.load(); }
    void setRegistry(CHttpGetArray* registry) { m_registry.store(registry); }

    const std::uint64_t m_serial;

    QString m_requestTag;
    quint32 m_byteCap = 0;
    QString m_expectedContentType = QStringLiteral("*");
    QString m_proxyLogin;
    QString m_proxyPassword;
    qint32 m_requestId = 1;
    QString m_defaultHeaders; // sent instead after a redirect to another host
    QString m_requestHeaders;
    QString m_clientCertificate;
    QString m_postData;
    QString m_url;
    quint32 m_timeoutMs = 0;
    std::chrono::milliseconds m_overallLimit{0};
    int m_messageId = 0;
    bool m_noRedirect = false;

    std::atomic<bool> m_progress{true};
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_started{false};
    std::atomic<Clock::rep> m_startTicks{0};
    std::atomic<CHttpGetArray*> m_registry{nullptr};

    mutable std::mutex m_notifyMutex; // guards the mailbox and the finished wake-up
    mutable std::condition_variable m_finished;
    std::shared_ptr<WorkerMailbox> m_notify;
    /// The request's run on a pool worker; stopping waits for it to end,
    /// as the run reads and writes this object.
    struct WorkerRun;
    std::shared_ptr<WorkerRun> m_worker;

    QString m_errorText;
    QString m_redirectLocation;
    QString m_responseHeaders;
    QString m_replyText;
    OleDateTime m_lastModified;
    Clock::time_point m_endTime{};
};
