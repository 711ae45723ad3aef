/*
 * Starts a request on its worker and polls it from the calling thread until it finishes or the
 * wait is given up. Ownership follows the result: a finished request goes back to the caller,
 * while an abandoned one passes to the registry and the caller gets null. The partial variant
 * first cancels the transfer and waits a little longer, so that the text read so far can still be
 * returned.
 */
#include "foundation/HttpGetSync.h"

#include "foundation/CHttpGet.h"
#include "foundation/CHttpGetArray.h"
#include "platform/WorkerMailbox.h"

namespace {

constexpr std::chrono::seconds kPartialStopWait{5};

} // namespace

std::unique_ptr<CHttpGet> RunHttpGetSync(std::unique_ptr<CHttpGet> request, quint32 timeoutMs,
                                         std::shared_ptr<WorkerMailbox> notify,
                                         CHttpGetArray& registry, const std::atomic<bool>* cancel)
{
    if (!request)
        return nullptr;
    request->StartRequest(QString(), timeoutMs, std::move(notify));
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (request->waitFinished(kHttpSyncPoll))
            return request;
        const bool cancelled = cancel && cancel->load();
        const CHttpGet::Clock::time_point started = request->startTime();
        // A start time still at the clock's epoch means the worker has not begun, so time spent
        // before that does not count against the time-out.
        if (!cancelled && (timeoutMs == 0 || started == CHttpGet::Clock::time_point{}))
            continue;
        if (!cancelled && CHttpGet::Clock::now() - started <= timeout)
            continue;
        if (request->Abandon(registry)) {
            // Two owners would free the request twice, so the pointer lets go without deleting.
            request.release(); // the registry owns it now
            return nullptr;
        }
        // It finished just now: take its results.
    }
}

std::unique_ptr<CHttpGet> RunHttpGetSync(std::unique_ptr<CHttpGet> request, quint32 timeoutMs,
                                         std::shared_ptr<WorkerMailbox> notify,
                                         const std::atomic<bool>* cancel)
{
    return RunHttpGetSync(std::move(request), timeoutMs, std::move(notify), theHttpGetArray,
                          cancel);
}

std::unique_ptr<CHttpGet> RunHttpGetSyncKeepingPartial(std::unique_ptr<CHttpGet> request,
                                                       quint32 timeoutMs)
{
    if (!request)
        return nullptr;
    request->StartRequest(QString(), timeoutMs);
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (request->waitFinished(kHttpSyncPoll))
            return request;
        const CHttpGet::Clock::time_point started = request->startTime();
        // With a zero time-out this loop ends only when the request finishes.
        if (timeoutMs != 0 && started != CHttpGet::Clock::time_point{} &&
            CHttpGet::Clock::now() - started > timeout)
            break;
    }
    // A cancelled transfer ends at its next progress check and keeps what
    // it read.
    request->markCancelled();
    if (request->waitFinished(kPartialStopWait))
        return request;
    if (request->Abandon(theHttpGetArray))
        request.release(); // the registry owns it now
    return nullptr;
}
