/*
 * Runs a ping test as one worker thread that resolves the host and starts a further thread per
 * echo. The echo threads fill their slots in a shared state under a mutex and report a copy of it
 * each time, and the worker reports the finished state after joining them. The listed job serves
 * only as a key, since the worker operates on its own copy.
 */
#include "lookup/PingTest.h"

#include "lookup/CNetworkTests.h"
#include "lookup/DnsResolver.h"
#include "lookup/JobThread.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

/// What the echo threads of one test share; each writes only its own slot,
/// under the lock, since the reports copy the whole state.
struct EchoShared
{
    // Guards `test` while the echo threads run. The references point at objects of the waiting
    // PingTestThread call, which joins the threads before these go away.
    std::mutex mutex;
    CNetworkTests& test;
    const PingReport& report;
    IcmpFunctions::SocketOpener opener;
    const std::atomic<bool>* cancel;
};

void PingEchoThread(EchoShared& shared, qsizetype index)
{
    IcmpFunctions table;
    LoadIcmpFunctions(table, shared.opener);
    IcmpEchoReply reply;
    const bool echoed = SendIcmpEcho(shared.test.resolvedAddress, table, reply, shared.test.ttl,
                                     5000, shared.cancel);
    QString name;
    // The name lookup may block, so it is done before the lock is taken and does not delay the
    // other echoes.
    if (echoed)
        ReverseLookupIpv4(reply.address, name);

    CNetworkTests state;
    {
        std::lock_guard lock(shared.mutex);
        CNetworkTests& test = shared.test;
        test.addresses[index] = echoed ? reply.address : QStringLiteral("-");
        test.names[index] = echoed ? name : QStringLiteral("-");
        test.responseTimes[index] = echoed ? reply.roundTripMs : -1;
        // The first echo thread to find no ICMP functions records the reason; later ones leave it
        // in place.
        if (table.isEmpty() && test.unavailableReason.isEmpty())
            test.unavailableReason = table.failure;
        // Copied under the lock and reported after it, so a slow receiver doesn't block the other
        // echoes. Reports can therefore arrive from several threads at once.
        state = test;
    }
    state.unavailableReason.clear(); // said once, with the finished test
    shared.report(kPingEchoCode, state);
}

} // namespace

void PingTestThread(CNetworkTests& test, const PingReport& report,
                    IcmpFunctions::SocketOpener opener, const std::atomic<bool>* cancel)
{
    QString address;
    ResolveWithSystem(test.host, address);
    test.resolvedAddress = address;
    // An unresolved host gets a single slot with empty texts and -1, whereas a failed echo is
    // marked "-" and -1.
    if (address.isEmpty()) {
        test.addresses.append(QString());
        test.names.append(QString());
        test.responseTimes.append(-1);
    } else {
        // Every slot exists before the echo threads start.
        for (int i = 0; i < test.echoCount; ++i) {
            test.addresses.append(QStringLiteral(" "));
            test.names.append(QStringLiteral(" "));
            // -2 marks an echo still pending, as seen in the reports sent before it finishes; -1
            // marks a failed one.
            test.responseTimes.append(-2);
        }
        EchoShared shared{{}, test, report, opener, cancel};
        std::vector<std::thread> echoes;
        try {
            for (qsizetype i = 0; i < test.echoCount; ++i)
                echoes.emplace_back([&shared, i] { PingEchoThread(shared, i); });
        } catch (const std::system_error&) {
            // No thread for the rest: their slots fail below.
        }
        for (std::thread& echo : echoes)
            echo.join();
        // `echoes.size()` is the number of threads that started: with 3 echoes wanted and 2
        // started, only slot 2 is filled here. No lock is needed after the joins.
        for (qsizetype i = qsizetype(echoes.size()); i < test.echoCount; ++i) {
            test.addresses[i] = test.names[i] = QStringLiteral("-");
            test.responseTimes[i] = -1;
        }
    }
    report(kPingDoneCode, test);
}

bool StartPingTest(const QString& host, std::shared_ptr<WorkerMailbox> mailbox,
                   NetworkJobLists& lists, IcmpFunctions::SocketOpener opener)
{
    // A test counts until its job is freed, so a finished one whose result is not yet handled
    // still blocks a new start.
    if (lists.count(NetworkJobList::PingTests) > 0)
        return false;
    auto job = std::make_unique<CNetworkTests>();
    job->host = host;
    const CNetworkTests* key = job.get();
    // `input` is copied after the host is set, and the lambda is mutable because the test writes
    // its results into that copy.
    auto thread =
        std::make_unique<JobThread>([key, input = *job, opener, mailbox = std::move(mailbox)](
                                        const std::atomic<bool>& cancel) mutable {
            const PingReport report = [&](long long code, const CNetworkTests& state) {
                if (mailbox && !cancel.load())
                    mailbox->post(static_cast<int>(WorkerMessage::PingResult), code,
                                  std::make_unique<PingTestResult>(key, state));
            };
            // Returns only after the echo threads are joined, so `report` and its captured
            // references stay valid for them.
            PingTestThread(input, report, opener, &cancel);
        });
    lists.add(NetworkJobList::PingTests, std::move(job), std::move(thread));
    return true;
}
