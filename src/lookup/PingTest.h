#pragma once

#include "lookup/IcmpEcho.h"
#include "lookup/NetworkJobLists.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CNetworkTests;
class WorkerMailbox;

/// The codes that go with a ping test's result messages.
inline constexpr long long kPingEchoCode = 12;
inline constexpr long long kPingDoneCode = 13;

/// Starts a ping test of `host` (three echoes, TTL 30) on a worker thread
/// when no other ping test is listed; the job joins the ping list and its
/// reports go to `mailbox` (none when it is null). False while another ping
/// test is listed: the caller keeps the request. `opener` replaces the
/// system's ICMP socket opener (tests).
bool StartPingTest(const QString& host, std::shared_ptr<WorkerMailbox> mailbox,
                   NetworkJobLists& lists = NetworkJobLists::instance(),
                   IcmpFunctions::SocketOpener opener = nullptr);

/// Receives the test's state after each echo and once at the end.
using PingReport = std::function<void(long long code, const CNetworkTests& state)>;

/// The test itself, on the calling thread: resolves the host, sends the
/// echoes at once, each on its own thread, waits for all of them and
/// reports the finished test.
void PingTestThread(CNetworkTests& test, const PingReport& report,
                    IcmpFunctions::SocketOpener opener = nullptr,
                    const std::atomic<bool>* cancel = nullptr);
