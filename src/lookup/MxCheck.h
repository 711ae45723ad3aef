#pragma once

#include "lookup/DnsRecords.h"
#include "lookup/NetworkJobLists.h"
#include "platform/WorkerResult.h"

#include <QString>

#include <memory>

class WorkerMailbox;

/// The code that goes with a finished MX check's result message.
inline constexpr long long kMxCheckResultCode = 17;

/// One MX check: the domain while it runs (the result comes back apart).
struct MxCheckJob
{
    QString text;
};

/// A finished MX check as it reaches the user-interface thread: the job it
/// belongs to (to free it) and the four result lines.
class MxCheckResult final : public WorkerResult
{
public:
    MxCheckResult(const MxCheckJob* job, QString text) : job(job), text(std::move(text)) {}

    const MxCheckJob* job;
    QString text;
};

/// Starts an MX check of `domain` on a worker thread; the job joins the MX
/// list and its result is posted to `mailbox` (none when it is null). The
/// records come from the system's resolver, or from `target` when it names
/// a server.
bool StartMxCheck(const QString& domain, std::shared_ptr<WorkerMailbox> mailbox,
                  NetworkJobLists& lists = NetworkJobLists::instance(),
                  const DnsRecordTarget& target = {});

/// The check itself, on the calling thread: four lines of the domain, its
/// exchangers in the order received (each followed by ","), their
/// preferences ("%d,") and their addresses ("-," for one that does not
/// resolve). Without exchangers the last three lines are "-".
QString MxCheckThread(const QString& domain, const DnsRecordTarget& target = {});
