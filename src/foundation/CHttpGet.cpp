/*
 * Runs one request on a pooled worker and hands its outcome back. StartRequest posts a job that
 * calls HttpGetWorker::run, and finish then marks the end and posts the completion notice, which
 * the owner gets through the mailbox or by blocking in waitFinished. The mailbox and the finished
 * wake-up share m_notifyMutex, while a separate WorkerRun tells StopWorker when the job has let go
 * of the object.
 */
#include "foundation/CHttpGet.h"

#include "foundation/CHttpGetArray.h"
#include "foundation/HttpGetNotice.h"
#include "foundation/HttpGetWorker.h"
#include "foundation/HttpSettings.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerPool.h"

#include <system_error>

namespace {

std::atomic<std::uint64_t> nextSerial{1};

} // namespace

CHttpGet::CHttpGet()
    : m_serial(nextSerial.fetch_add(1)),
      m_defaultHeaders(QStringLiteral("Accept: */*\r\nUser-Agent: ") +
                       HttpSettings::userAgentLine()),
      m_requestHeaders(m_defaultHeaders), m_clientCertificate(HttpSettings::clientCertificatePath())
{
}

// Request and job each hold a shared_ptr to this, so the job can still lock and signal it after
// the request is deleted.
struct CHttpGet::WorkerRun
{
    std::mutex mutex;
    std::condition_variable ended;
    std::thread::id thread;
    bool done = false;
};

CHttpGet::~CHttpGet()
{
    // Leaving the lists before the wait keeps a sweep from finding and deleting this object a
    // second time.
    if (CHttpGetArray* owner = registry())
        owner->forget(this);
    StopWorker();
}

std::shared_ptr<WorkerMailbox> CHttpGet::notifyMailbox() const
{
    std::lock_guard lock(m_notifyMutex);
    return m_notify;
}

void CHttpGet::setNotifyMailbox(std::shared_ptr<WorkerMailbox> mailbox)
{
    std::lock_guard lock(m_notifyMutex);
    m_notify = std::move(mailbox);
}

bool CHttpGet::StartRequest(const QString& url, quint32 timeoutMs,
                            std::shared_ptr<WorkerMailbox> notify)
{
    // The flag is tested and set in one step and is not cleared here, so of two competing calls
    // just one goes on.
    if (m_started.exchange(true))
        return false;
    if (!url.isNull())
        m_url = url;
    if (notify)
        setNotifyMailbox(std::move(notify));
    m_timeoutMs = timeoutMs;
    // Set before posting; set afterwards, it could overwrite the false a quick worker had already
    // stored in finish.
    m_running.store(true, std::memory_order_release);
    m_worker = std::make_shared<WorkerRun>();
    const bool queued = WorkerPool::shared().post([this, run = m_worker] {
        {
            std::lock_guard lock(run->mutex);
            run->thread = std::this_thread::get_id();
        }
        HttpGetWorker::run(*this);
        // From here on this object may be gone: only the run is touched.
        std::lock_guard lock(run->mutex);
        run->done = true;
        run->ended.notify_all();
    });
    // With no job to set done, StopWorker would wait forever, so the run is dropped. The failure
    // then arrives as an ordinary completion, and the call still returns true.
    if (!queued) {
        m_worker.reset();
        m_errorText = QStringLiteral("The request thread could not be started");
        finish();
    }
    return true;
}

bool CHttpGet::Abandon()
{
    return Abandon(theHttpGetArray);
}

bool CHttpGet::Abandon(CHttpGetArray& registry)
{
    if (!isRunning())
        return false;
    setProgressEnabled(false);
    setNotifyMailbox({});
    // Comes last, because once listed as cancelled the object may be deleted by a sweep as soon as
    // it stops running.
    registry.CancelHttpGet(this);
    return true;
}

bool CHttpGet::StopWorker()
{
    // Nothing is delivered for a request that goes away.
    setProgressEnabled(false);
    setNotifyMailbox({});
    const bool running = isRunning();
    if (running)
        m_closing.store(true);
    if (m_worker) {
        std::unique_lock lock(m_worker->mutex);
        // A call made on the worker's own thread must not wait for itself. Others wait for done,
        // not for isRunning, which turns false while finish is still using the object.
        if (m_worker->thread != std::this_thread::get_id())
            m_worker->ended.wait(lock, [this] { return m_worker->done; });
    }
    return running;
}

bool CHttpGet::waitFinished(std::chrono::milliseconds wait) const
{
    // finish clears m_running under this same mutex, so the wake-up cannot slip in between the
    // test and the wait.
    std::unique_lock lock(m_notifyMutex);
    return m_finished.wait_for(lock, wait, [this] { return !isRunning(); });
}

CHttpGet::Clock::time_point CHttpGet::startTime() const
{
    return Clock::time_point(Clock::duration(m_startTicks.load()));
}

std::unique_ptr<HttpGetNotice> CHttpGet::makeCompletionNotice() const
{
    auto notice = std::make_unique<HttpGetNotice>();
    notice->serial = m_serial;
    notice->requestId = m_requestId;
    notice->requestTag = m_requestTag;
    notice->url = m_url;
    notice->replyText = m_replyText;
    notice->errorText = m_errorText;
    notice->responseHeaders = m_responseHeaders;
    notice->redirectLocation = m_redirectLocation;
    return notice;
}

void CHttpGet::notifyProgress(long long code, std::unique_ptr<HttpGetNotice> notice)
{
    notice->serial = m_serial;
    notice->requestId = m_requestId;
    notice->requestTag = m_requestTag;
    notice->url = m_url;
    std::lock_guard lock(m_notifyMutex);
    if (m_notify && m_messageId >= kFirstUserMessage && m_progress.load())
        m_notify->post(m_messageId, code, std::move(notice));
}

void CHttpGet::finish()
{
    m_endTime = Clock::now();
    // Built before m_running turns false, since from then on the owner may read or change the
    // request.
    std::unique_ptr<HttpGetNotice> notice = makeCompletionNotice();
    const long long code = m_errorText.isEmpty() ? kHttpGetDone : kHttpGetFailed;
    // Under the lock: an owner that clears the mailbox either sees the
    // completion posted already or keeps it from being posted at all.
    std::lock_guard lock(m_notifyMutex);
    m_running.store(false, std::memory_order_release);
    m_finished.notify_all();
    if (m_notify && m_messageId >= kFirstUserMessage)
        m_notify->post(m_messageId, code, std::move(notice));
}
