#pragma once

#include "lookup/DnsRecords.h"
#include "lookup/NetworkJobLists.h"

#include <QString>

#include <memory>

class WorkerMailbox;

/// The code that goes with a finished TTL check's result message.
inline constexpr long long kTtlCheckResultCode = 24;

/// Query options of a TTL check as the settings give them. They ask the
/// resolver to bypass its cache and not to reset TTL values; the resolver
/// library keeps no cache, so both are carried along without effect.
inline constexpr int kTtlBypassCache = 8;
inline constexpr int kTtlKeepTtlValues = 1048576;

/// The options for a TTL check from "Bypass Cache for TTL Lookup" and "Do
/// not reset TTL values" in "Settings".
int TtlCheckOptionsFromSettings();

/// Starts a TTL check of `domain` on a worker thread; the `DnsCheckJob`
/// joins the TTL list and its result (a filled copy, `ttl` set) is posted
/// to `mailbox` as a `DnsCheckResult`. `target` as for the MX check.
bool StartTtlCheck(const QString& domain, int options, std::shared_ptr<WorkerMailbox> mailbox,
                   NetworkJobLists& lists = NetworkJobLists::instance(),
                   const DnsRecordTarget& target = {});

/// The time to live of the domain's address record: the first answer
/// record's TTL when it is an A record, else -1; -1 when the query fails.
int QueryAddressTtl(const QString& domain, const DnsRecordTarget& target = {});
