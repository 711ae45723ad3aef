// The frame's own HTTP requests and the unpacking of worker results.
#include "shell/CTarnwickFrame.h"

#include "foundation/CHttpGet.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/DateHelpers.h"
#include "foundation/HttpGetNotice.h"
#include "foundation/HttpRequestTag.h"
#include "foundation/HttpSettings.h"
#include "foundation/UrlHelpers.h"
#include "lookup/DnsCheckJob.h"
#include "lookup/NetworkJobLists.h"
#include "platform/Clock.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerMessage.h"

#include <QRandomGenerator>

namespace {

/// Runs of the HTTP queue in progress; a run never nests in another.
int g_queueReentry = 0;

// GetUrlHost cuts its argument down in place, so it works on a copy and the caller keeps the full
// address. Lower case makes the result match the keys of m_hostAccess, whatever case the address
// was typed in.
QString hostOf(const QString& address)
{
    QString host = address;
    GetUrlHost(host);
    return host.toLower();
}

} // namespace

void CTarnwickFrame::SetWorkerMailbox(std::shared_ptr<WorkerMailbox> mailbox)
{
    m_mailbox = std::move(mailbox);
}

bool CTarnwickFrame::StartHttpGet(const QString& address, const QString& key1, const QString& key2,
                                  quint32 byteLimit, const QString& contentType,
                                  bool followRedirects)
{
    const quint32 timeoutMs = HttpSettings::timeoutMs();
    auto request = std::make_unique<CHttpGet>();
    request->SetRequestTag(HttpRequestTag::join(key1, key2, address));
    // Either source is enough to turn redirects off. RunHttpQueue passes followRedirects as true
    // for its entries, so for a queued request the marker in key 2 is the only way to do it.
    request->setNoRedirect(!followRedirects || key2.contains(QStringLiteral("_NOREDIR")));
    request->setByteCap(byteLimit);
    request->SetExpectedContentType(contentType);
    request->setMessageId(static_cast<int>(WorkerMessage::HttpGetNotify));
    request->setRequestId(m_nextRequestId++); // 16 bits: wraps after 65535
    // The completion is posted to this thread, so it is handled only after
    // the request has entered the list below.
    request->StartRequest(address, timeoutMs, m_mailbox);
    // The list takes ownership here and holds the request until OnHttpGetNotify removes it by its
    // serial.
    theHttpGetArray.add(std::move(request));
    return true;
}

// Splits the tag that StartHttpGet joined, so the hooks get their two keys back without a lookup
// of the request. The payload is only read, and the answer is true on each path, also for a
// payload of another type or an unknown code.
bool CTarnwickFrame::OnHttpGetNotify(long long code, WorkerResult* payload)
{
    const auto* notice = dynamic_cast<const HttpGetNotice*>(payload);
    if (!notice)
        return true;
    const HttpRequestTag tag = HttpRequestTag::split(notice->requestTag);
    if (code == kHttpGetDone || code == kHttpGetFailed) {
        if (code == kHttpGetDone) {
            OnHttpGetDone(tag.key1, tag.key2, notice->replyText.trimmed(), notice->responseHeaders,
                          true);
        } else {
            const QString& error = notice->errorText;
            // Only the first line goes out as the body: "Timed out\r\nDetails" gives "Timed out".
            // An error without a line break is passed whole.
            const qsizetype eol = error.indexOf(QStringLiteral("\r\n"));
            const QString body = eol < 0 ? error : error.left(eol);
            OnHttpGetDone(tag.key1, tag.key2, body, notice->responseHeaders, false);
        }
        // Failures are recorded like successes, so RunHttpQueue also spaces out its requests to a
        // host that keeps failing. The hook has already run and could still read the previous
        // time.
        m_hostAccess.insert(hostOf(notice->url), UiServices::clock().now());
        // The serial finds the entry, not the 16-bit request number, which repeats after a wrap.
        theHttpGetArray.RemoveHttpGet(notice->serial);
        return true;
    }
    if (code == kHttpGetProgress) {
        // A notice with no bytes yet is dropped, so it does not replace the current status
        // message.
        if (notice->bytesReceived > 0)
            OnHttpGetProgress(tag.key1, tag.key2,
                              QString::number(notice->bytesReceived) +
                                  QStringLiteral(" bytes received"));
        return true;
    }
    // A status notice may lie 0 to 65535 above kHttpGetStatus. The offset is not used, and other
    // codes fall through without a hook call.
    if (code >= kHttpGetStatus && code <= kHttpGetStatus + 0xFFFF) {
        // The notice carries its own request's tag: no search by id.
        OnHttpGetProgress(tag.key1, tag.key2, notice->statusText);
    }
    return true;
}

bool CTarnwickFrame::OnHttpGetDone(const QString&, const QString&, const QString&, const QString&,
                                   bool)
{
    return false;
}

bool CTarnwickFrame::OnHttpGetProgress(const QString&, const QString&, const QString& text)
{
    SetStatusMessage(text);
    return true;
}

OleDateTime CTarnwickFrame::GetHostLastAccess(const QString& host) const
{
    return m_hostAccess.value(host.toLower(), OleDateTime::null());
}

// Looks at the first entry only and starts at most one request per call, so the caller has to call
// again to work through the queue. An entry leaves the queue only when it is started.
int CTarnwickFrame::RunHttpQueue(QStringList& queue, const QString& contentType, bool rotate)
{
    if (g_queueReentry != 0)
        return 0;
    ++g_queueReentry;
    // The destructor lowers the counter on every return below. A path that left it raised would
    // make all later calls return 0.
    struct Leave
    {
        ~Leave() { --g_queueReentry; }
    } leave;
    const int maxRunning =
        GetProfileInt(kSettingsSection, QStringLiteral("Max Simul Http Connections"), 4);
    if (theHttpGetArray.runningCount() > maxRunning)
        return 1;
    if (queue.isEmpty() || queue.first().isEmpty())
        return 0;
    const QStringList parts = queue.first().split(QStringLiteral("::"));
    // value() gives an empty string for a missing part, so an entry that is just an address runs
    // with empty keys.
    const QString address = parts.value(0);
    const QString key1 = parts.value(1);
    const QString key2 = parts.value(2);
    const QString host = hostOf(address);
    const OleDateTime last = GetHostLastAccess(host);
    // A host with no recorded request has a null date and needs no wait. "_NOHCW" in key 2 skips
    // the wait for this entry alone.
    if (IsUsableDate(last) && !key2.contains(QStringLiteral("_NOHCW"))) {
        const auto store = ProfileRegistry::application();
        const int minWait = store->readInt(host, QStringLiteral("Connection Min Wait"), 5);
        const int maxWait = store->readInt(host, QStringLiteral("Connection Max Wait"), 20);
        // The maximum is a random addition to the minimum, not a ceiling, and bounded() excludes
        // its argument. The defaults give 5 + 0 to 19, so 5 to 24 seconds. The test for zero or
        // less avoids an empty range.
        const int spread = maxWait > 0 ? int(QRandomGenerator::global()->bounded(maxWait)) : 0;
        // The wait is in seconds and addMinutes takes minutes: 15 seconds become 0.25. An integer
        // division would turn waits under a minute into 0.
        const OleDateTime due = last.addMinutes((minWait + spread) / 60.0);
        if (UiServices::clock().now() < due) {
            // Moving the waiting entry to the end lets the next call try another one, perhaps for
            // a different host. Without rotation the first entry holds up the rest until it is
            // due.
            if (rotate)
                queue.move(0, queue.size() - 1);
            return 1;
        }
    }
    StartHttpGet(address, key1, key2, 0, contentType, true);
    queue.removeFirst();
    return 2;
}

// The values come from the payload, and the job is freed once the hook has returned, so an
// override of OnDnsResult must not free it. The TTL and zone handlers below follow the same
// pattern. A payload of another type frees nothing.
bool CTarnwickFrame::OnDnsMessage(long long, WorkerResult* payload)
{
    const auto* result = dynamic_cast<const DnsCheckResult*>(payload);
    if (!result)
        return true;
    const DnsCheckJob& v = result->values;
    OnDnsResult(v.domain, v.hostPrefixes, v.addresses, v.reverseNames, v.nameServers, v.options);
    NetworkJobLists::instance().FreeNetworkJob(result->job);
    return true;
}

bool CTarnwickFrame::OnTtlMessage(long long, WorkerResult* payload)
{
    if (const auto* result = dynamic_cast<const DnsCheckResult*>(payload)) {
        OnTtlResult(result->values.domain, result->values.ttl);
        NetworkJobLists::instance().FreeNetworkJob(result->job);
    }
    return true;
}

bool CTarnwickFrame::OnZoneMessage(long long, WorkerResult* payload)
{
    if (const auto* result = dynamic_cast<const DnsCheckResult*>(payload)) {
        OnZoneResult(result->values.domain, result->values.recordText);
        NetworkJobLists::instance().FreeNetworkJob(result->job);
    }
    return true;
}

// The default hooks do nothing, and the handlers above ignore their answers.
bool CTarnwickFrame::OnDnsResult(const QString&, const QStringList&, const QStringList&,
                                 const QStringList&, const QStringList&, int)
{
    return true;
}

bool CTarnwickFrame::OnTtlResult(const QString&, int)
{
    return true;
}

bool CTarnwickFrame::OnZoneResult(const QString&, const QString&)
{
    return true;
}
