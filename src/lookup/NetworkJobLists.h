#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class JobThread;

/// The lists of running network jobs, numbered 1 to 9 as the program has
/// always kept them.
enum class NetworkJobList : int
{
    PingTests = 1,
    Unused2 = 2,
    Unused3 = 3,
    Unused4 = 4,
    MxChecks = 5,
    TtlChecks = 6,
    DnsChecks = 7,
    ZoneDumps = 8,
    Unused9 = 9,
};

/// Every network job from its start until its result was handled. A job is
/// in exactly one list; it is added by its starter together with its thread
/// and freed with `FreeNetworkJob` on the user-interface thread, which also
/// releases the thread. The frame asks `IsAnyNetworkJobRunning` before it
/// closes and calls `shutDown` at exit.
class NetworkJobLists final
{
public:
    static constexpr int kListCount = 9;

    NetworkJobLists();
    ~NetworkJobLists();
    NetworkJobLists(const NetworkJobLists&) = delete;
    NetworkJobLists& operator=(const NetworkJobLists&) = delete;

    /// The lists of this process.
    static NetworkJobLists& instance();

    /// Takes the job and its thread into the list.
    template <class Job>
    Job* add(NetworkJobList list, std::unique_ptr<Job> job, std::unique_ptr<JobThread> thread)
    {
        Job* raw = job.release();
        insert(
            list, raw, [](void* p) { delete static_cast<Job*>(p); }, std::move(thread));
        return raw;
    }

    /// Removes the job from its list and deletes it (with its thread handle).
    /// False for a null job or one in no list, which is left alone.
    bool FreeNetworkJob(const void* job);
    bool IsAnyNetworkJobRunning() const;
    int count(NetworkJobList list) const;
    bool contains(const void* job) const;
    /// Whether some job of the list passes `test`; every job of the list is
    /// a `Job`.
    template <class Job, class Test> bool anyJob(NetworkJobList list, Test test) const
    {
        return anyJobIn(list,
                        [&test](const void* job) { return test(*static_cast<const Job*>(job)); });
    }

    /// Cancels every job, waits for their threads up to `wait` in all, then
    /// frees every job. Threads still running after that end by themselves;
    /// false when there were such threads.
    bool shutDown(std::chrono::milliseconds wait);

private:
    struct Entry;
    using Deleter = void (*)(void*);

    void insert(NetworkJobList list, void* job, Deleter deleter, std::unique_ptr<JobThread> thread);
    bool anyJobIn(NetworkJobList list, const std::function<bool(const void*)>& test) const;

    mutable std::mutex m_mutex;
    std::array<std::vector<std::unique_ptr<Entry>>, kListCount> m_lists;
};

/// `NetworkJobLists::instance().FreeNetworkJob(job)`.
bool FreeNetworkJob(const void* job);
/// `NetworkJobLists::instance().IsAnyNetworkJobRunning()`.
bool IsAnyNetworkJobRunning();
