#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CHttpGet;

/// The process-wide registry of HTTP requests: the running list, whose
/// completions the main window handles, and the cancelled list, whose
/// requests their owners gave up on. The registry owns and deletes every
/// request it lists; one mutex guards both lists.
class CHttpGetArray final
{
public:
    /// `sweepPause` is the pause between the passes of the exit sweep.
    explicit CHttpGetArray(std::chrono::milliseconds sweepPause = std::chrono::seconds(1));
    /// Deletes the finished requests; running ones are left alone (they
    /// touch nothing of the registry).
    ~CHttpGetArray();
    CHttpGetArray(const CHttpGetArray&) = delete;
    CHttpGetArray& operator=(const CHttpGetArray&) = delete;

    /// Appends a started request to the running list; the registry owns it.
    CHttpGet* add(std::unique_ptr<CHttpGet> request);
    /// True when the request stands in the cancelled list.
    bool IsHttpGetCancelled(const CHttpGet* request) const;
    /// Moves the request from the running list (or from its owner) to the
    /// cancelled list and marks it cancelled; from now on the registry owns
    /// it and its worker stops at its next chunk.
    void CancelHttpGet(CHttpGet* request);
    /// Deletes a request of the running list; false (nothing done) when it
    /// is not there. The cancelled list is not searched.
    bool RemoveHttpGet(CHttpGet* request);
    /// The same for the running request with that serial (the one a
    /// completion notice names).
    bool RemoveHttpGet(std::uint64_t serial);
    /// The running request with that serial, or null.
    CHttpGet* findRunning(std::uint64_t serial) const;
    /// The number of requests in the running list.
    int runningCount() const;
    int cancelledCount() const;

    /// The exit sweep: for the running list and then the cancelled list, up
    /// to six passes each, deletes the finished requests, pausing between
    /// passes while some remain. Requests still running after that are left.
    void DeleteFinished();
    /// The shut-down call the application makes before it ends: the exit
    /// sweep, then libcurl is released when no worker lives any more.
    void shutDown();

    /// A request being deleted by someone else leaves both lists.
    void forget(CHttpGet* request);

private:
    using List = std::vector<CHttpGet*>;
    /// Takes the finished requests out of `list` and deletes them (outside
    /// the lock, since a request's destructor calls `forget`); true when the
    /// list is now empty.
    bool sweepPass(List CHttpGetArray::*list);

    mutable std::mutex m_mutex;
    List m_running;
    List m_cancelled;
    std::chrono::milliseconds m_sweepPause;
};

/// The one registry of the process.
extern CHttpGetArray theHttpGetArray;
