#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class CHttpGetArray;
class WorkerMailbox;
struct RegistrarInfo;

/// The running registrar requests: each has a carrier in the HTTP request
/// registry (it only carries the tag, so it counts against the registrar's
/// connection limit until its result has been handled) and a worker thread
/// that runs the registrar's synchronous calls and posts the result as an
/// HTTP completion (message 1029, code 0) to the main window's mailbox.
///
/// The worker never touches its carrier: the result travels in the notice,
/// so the carrier may be freed on the user-interface thread at any time. A
/// worker's own state is shared with its thread, so nothing it uses is freed
/// under it, also at exit. Starters and counts run on the user-interface
/// thread.
class RegistrarRequests final
{
public:
    explicit RegistrarRequests(CHttpGetArray& registry);
    /// Cancels the workers still running and lets them end on their own.
    ~RegistrarRequests();
    RegistrarRequests(const RegistrarRequests&) = delete;
    RegistrarRequests& operator=(const RegistrarRequests&) = delete;

    /// The requests of the process, registered in theHttpGetArray.
    static RegistrarRequests& instance();

    /// Where finished requests are posted (the main window's hub).
    void setMailbox(std::shared_ptr<WorkerMailbox> mailbox);

    /// Starts the domain-list request of a registrar; the tag carries the
    /// number (the list limit, 0 = the import's own) and the marker back to
    /// the import.
    void startList(const RegistrarInfo& row, const QString& marker, int number);
    /// Starts the whois request of one domain.
    void startWhois(const RegistrarInfo& row, const QString& domain);

    /// The tags of the carriers still in the registry's running list.
    QStringList runningTags();
    /// Workers that have not ended yet.
    int activeWorkers();

    /// Shut-down: cancels every worker (each gives up its HTTP call within
    /// half a second) and waits up to `wait` for them to end. True when all
    /// ended.
    bool shutDown(std::chrono::milliseconds wait);

    /// A worker's state (defined in the source file).
    struct Job;

private:
    void start(const RegistrarInfo& row, const QString& tag, bool list);
    void prune();

    CHttpGetArray& m_registry;
    std::shared_ptr<WorkerMailbox> m_mailbox;
    std::vector<std::shared_ptr<Job>> m_jobs;
    struct Carrier
    {
        std::uint64_t serial;
        QString tag;
    };
    std::vector<Carrier> m_carriers;
};
