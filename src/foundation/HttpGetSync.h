#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <memory>

class CHttpGet;
class CHttpGetArray;
class WorkerMailbox;

/// Runs a filled request on its worker and waits for it on the calling
/// thread (which must not be the user-interface thread).
///
/// Waits until the request finishes or, with a non-zero time-out, until the
/// time-out has passed since the worker started (measured on a monotonic
/// clock). A request that finishes in time is handed back for its results;
/// one that does not is abandoned to the registry (no notices, cancelled,
/// freed by the exit sweep) and null comes back. A set `cancel` flag ends
/// the wait the same way at the next look.
std::unique_ptr<CHttpGet> RunHttpGetSync(std::unique_ptr<CHttpGet> request, quint32 timeoutMs,
                                         std::shared_ptr<WorkerMailbox> notify,
                                         CHttpGetArray& registry,
                                         const std::atomic<bool>* cancel = nullptr);
std::unique_ptr<CHttpGet> RunHttpGetSync(std::unique_ptr<CHttpGet> request, quint32 timeoutMs,
                                         std::shared_ptr<WorkerMailbox> notify = {},
                                         const std::atomic<bool>* cancel = nullptr);

/// Like `RunHttpGetSync`, but a request still running at the time-out is
/// stopped where it is and handed back with the text it has read. Null only
/// when it does not stop within a few seconds more (it is then abandoned).
std::unique_ptr<CHttpGet> RunHttpGetSyncKeepingPartial(std::unique_ptr<CHttpGet> request,
                                                       quint32 timeoutMs);

/// How long the waiting owner sleeps between two looks at the request when
/// it does not finish sooner.
inline constexpr std::chrono::milliseconds kHttpSyncPoll{500};
