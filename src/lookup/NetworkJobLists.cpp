/*
 * Owns running jobs of different types together with their threads, in nine lists behind one
 * mutex. Each job is held as an untyped pointer plus the deleter that knows its type, and its
 * address serves as its key. Removal takes entries out under the lock but destroys them after it
 * is released, both for a single job and at shutdown.
 */
#include "lookup/NetworkJobLists.h"

#include "lookup/JobThread.h"

#include <algorithm>

struct NetworkJobLists::Entry
{
    void* job = nullptr;
    Deleter deleter = nullptr;
    std::unique_ptr<JobThread> thread;

    ~Entry()
    {
        thread.reset(); // cancel and release the thread before the record goes
        if (job && deleter)
            deleter(job);
    }
};

NetworkJobLists::NetworkJobLists() = default;

// Defined here, where Entry and JobThread are complete types, because destroying the lists deletes
// both.
NetworkJobLists::~NetworkJobLists() = default;

NetworkJobLists& NetworkJobLists::instance()
{
    static NetworkJobLists lists;
    return lists;
}

void NetworkJobLists::insert(NetworkJobList list, void* job, Deleter deleter,
                             std::unique_ptr<JobThread> thread)
{
    auto entry = std::make_unique<Entry>();
    entry->job = job;
    entry->deleter = deleter;
    entry->thread = std::move(thread);
    std::lock_guard lock(m_mutex);
    // List numbers start at 1 and array indexes at 0, so MxChecks (5) is kept at index 4.
    m_lists[static_cast<size_t>(list) - 1].push_back(std::move(entry));
}

bool NetworkJobLists::FreeNetworkJob(const void* job)
{
    if (!job)
        return false;
    // The order the lists have always been searched in.
    static constexpr std::array<int, kListCount> kSearchOrder{2, 1, 3, 9, 4, 5, 6, 7, 8};
    // Declared outside the locked block so that the entry outlives the lock; releasing a thread or
    // running a job's destructor then can't hold up other users of the lists.
    std::unique_ptr<Entry> found;
    {
        std::lock_guard lock(m_mutex);
        for (const int number : kSearchOrder) {
            auto& list = m_lists[static_cast<size_t>(number) - 1];
            const auto it = std::find_if(list.begin(), list.end(),
                                         [job](const auto& e) { return e->job == job; });
            if (it != list.end()) {
                // Moved out before the erase, which would otherwise destroy the entry while the
                // mutex is held.
                found = std::move(*it);
                list.erase(it);
                break;
            }
        }
    }
    return found != nullptr; // deleted here, outside the lock
}

bool NetworkJobLists::IsAnyNetworkJobRunning() const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lists.begin(), m_lists.end(), [](const auto& l) { return !l.empty(); });
}

int NetworkJobLists::count(NetworkJobList list) const
{
    std::lock_guard lock(m_mutex);
    return int(m_lists[static_cast<size_t>(list) - 1].size());
}

bool NetworkJobLists::contains(const void* job) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& list : m_lists)
        for (const auto& entry : list)
            if (entry->job == job)
                return true;
    return false;
}

bool NetworkJobLists::anyJobIn(NetworkJobList list,
                               const std::function<bool(const void*)>& test) const
{
    // The lock is held while `test` runs, so `test` must not call back into these lists: the mutex
    // is not recursive.
    std::lock_guard lock(m_mutex);
    const auto& jobs = m_lists[static_cast<size_t>(list) - 1];
    return std::any_of(jobs.begin(), jobs.end(), [&test](const auto& e) { return test(e->job); });
}

bool NetworkJobLists::shutDown(std::chrono::milliseconds wait)
{
    std::array<std::vector<std::unique_ptr<Entry>>, kListCount> taken;
    {
        std::lock_guard lock(m_mutex);
        // From here on the lists are empty to other callers, and FreeNetworkJob no longer finds
        // these jobs.
        taken.swap(m_lists);
    }
    // Every thread is told to stop before the first wait, so they all wind down during the same
    // period.
    for (auto& list : taken)
        for (auto& entry : list)
            if (entry->thread)
                entry->thread->requestCancel();
    // One deadline covers all threads: with a wait of 1000 ms, if the first takes 300 ms, the
    // second has 700 left. Once it has passed, the remaining threads get a wait of zero.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool allEnded = true;
    for (auto& list : taken)
        for (auto& entry : list)
            if (entry->thread) {
                const auto left = std::max(std::chrono::steady_clock::duration::zero(),
                                           deadline - std::chrono::steady_clock::now());
                // The call stands left of `&&` so that it is still made for each thread after an
                // earlier one has timed out.
                allEnded = entry->thread->waitFinished(
                               std::chrono::duration_cast<std::chrono::milliseconds>(left)) &&
                           allEnded;
            }
    // The entries in `taken` are destroyed on return, whether or not their threads have ended.
    return allEnded;
}

bool FreeNetworkJob(const void* job)
{
    return NetworkJobLists::instance().FreeNetworkJob(job);
}

bool IsAnyNetworkJobRunning()
{
    return NetworkJobLists::instance().IsAnyNetworkJobRunning();
}
