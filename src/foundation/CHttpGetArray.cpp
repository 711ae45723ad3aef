/*
 * Holds owning raw pointers to requests in two lists and decides when they are deleted. A request
 * enters through add or CancelHttpGet and leaves by removal, by a sweep once it has stopped
 * running, or through forget when someone else deletes it. Deletion takes the pointer off its list
 * under m_mutex, clears the back pointer and deletes after unlocking, because a request's
 * destructor may call forget, which locks the same mutex.
 */
#include "foundation/CHttpGetArray.h"

#include "foundation/CHttpGet.h"
#include "foundation/HttpCurlRuntime.h"

#include <algorithm>
#include <thread>

CHttpGetArray theHttpGetArray;

namespace {

constexpr int kSweepPasses = 6;

bool eraseFirst(std::vector<CHttpGet*>& list, const CHttpGet* request)
{
    const auto it = std::find(list.begin(), list.end(), request);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

CHttpGetArray::CHttpGetArray(std::chrono::milliseconds sweepPause) : m_sweepPause(sweepPause) {}

CHttpGetArray::~CHttpGetArray()
{
    sweepPass(&CHttpGetArray::m_running);
    sweepPass(&CHttpGetArray::m_cancelled);
    std::lock_guard lock(m_mutex);
    // Clearing the back pointer keeps a request that outlives the registry from calling forget on
    // it.
    for (List* list : {&m_running, &m_cancelled})
        for (CHttpGet* request : *list)
            request->setRegistry(nullptr); // left to run; never freed
}

CHttpGet* CHttpGetArray::add(std::unique_ptr<CHttpGet> request)
{
    CHttpGet* r = request.release();
    if (!r)
        return nullptr;
    r->setRegistry(this);
    std::lock_guard lock(m_mutex);
    m_running.push_back(r);
    return r;
}

bool CHttpGetArray::IsHttpGetCancelled(const CHttpGet* request) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_cancelled.rbegin(), m_cancelled.rend(), request) != m_cancelled.rend();
}

void CHttpGetArray::CancelHttpGet(CHttpGet* request)
{
    if (!request)
        return;
    // The request is touched only before it is listed, since a sweep on another thread may delete
    // it once it is in the list and finished.
    request->setRegistry(this);
    request->markCancelled();
    std::lock_guard lock(m_mutex);
    eraseFirst(m_running, request);
    // A second cancel must not list the pointer twice, or a sweep would delete it twice.
    if (std::find(m_cancelled.begin(), m_cancelled.end(), request) == m_cancelled.end())
        m_cancelled.push_back(request);
}

bool CHttpGetArray::RemoveHttpGet(CHttpGet* request)
{
    {
        // Whoever erases the entry under the lock is the one that deletes it, so two competing
        // calls cannot both do so.
        std::lock_guard lock(m_mutex);
        if (!request || !eraseFirst(m_running, request))
            return false;
    }
    request->setRegistry(nullptr);
    delete request;
    return true;
}

bool CHttpGetArray::RemoveHttpGet(std::uint64_t serial)
{
    CHttpGet* request = nullptr;
    {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_running.begin(), m_running.end(),
                                     [serial](const CHttpGet* r) { return r->serial() == serial; });
        if (it == m_running.end())
            return false;
        request = *it;
        m_running.erase(it);
    }
    request->setRegistry(nullptr);
    delete request;
    return true;
}

// The lock ends with the call, so the pointer stays valid only while nobody removes or sweeps that
// request.
CHttpGet* CHttpGetArray::findRunning(std::uint64_t serial) const
{
    std::lock_guard lock(m_mutex);
    const auto it = std::find_if(m_running.begin(), m_running.end(),
                                 [serial](const CHttpGet* r) { return r->serial() == serial; });
    return it == m_running.end() ? nullptr : *it;
}

int CHttpGetArray::runningCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_running.size());
}

int CHttpGetArray::cancelledCount() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_cancelled.size());
}

void CHttpGetArray::forget(CHttpGet* request)
{
    std::lock_guard lock(m_mutex);
    eraseFirst(m_running, request);
    eraseFirst(m_cancelled, request);
}

bool CHttpGetArray::sweepPass(List CHttpGetArray::*list)
{
    List finished;
    bool empty = false;
    {
        std::lock_guard lock(m_mutex);
        List& entries = this->*list;
        // Finished requests are gathered first and erased afterwards, as erasing inside this loop
        // would invalidate its iterator.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (!(*it)->isRunning())
                finished.push_back(*it);
        for (CHttpGet* r : finished)
            eraseFirst(entries, r);
        empty = entries.empty();
    }
    for (CHttpGet* r : finished) {
        r->setRegistry(nullptr);
        delete r;
    }
    return empty;
}

void CHttpGetArray::DeleteFinished()
{
    // A list that never empties costs six pauses, about six seconds at the default of one second,
    // so both lists together can take twelve.
    for (List CHttpGetArray::*list : {&CHttpGetArray::m_running, &CHttpGetArray::m_cancelled}) {
        for (int pass = 1; pass <= kSweepPasses; ++pass) {
            if (sweepPass(list))
                break;
            std::this_thread::sleep_for(m_sweepPause);
        }
    }
}

void CHttpGetArray::shutDown()
{
    // Sweeping first lets finished requests go before the idle check on libcurl.
    DeleteFinished();
    HttpCurlRuntime::cleanupIfIdle();
}
