#include "services/RegistrarRequests.h"

#include "services/ApiListTag.h"
#include "services/ApiRequest.h"
#include "services/ApiWebClient.h"
#include "services/RegistrarName.h"
#include "foundation/CHttpGet.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HttpGetNotice.h"
#include "lookup/ApiImportLimit.h"
#include "platform/WorkerMailbox.h"
#include "platform/WorkerPool.h"
#include "platform/WorkerMessage.h"

#include <QDeadlineTimer>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

/// What one worker owns: copies of its inputs, its cancel flag and whether
/// it has ended. Shared by the worker thread and the request list.
struct RegistrarRequests::Job
{
    std::uint64_t serial = 0;
    QString tag;
    bool list = false;
    const RegistrarInfo* row = nullptr; // a row of the static table
    std::shared_ptr<WorkerMailbox> mailbox;
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

namespace {

/// The account's names, one a line; `failure` tells why a request of the
/// source that answered failed, `pageCapped` that a page cap ended the list.
QString runList(const RegistrarInfo& row, const QString& tag, QString& failure, bool& pageCapped)
{
    ApiListTag parts;
    if (!ParseApiListTag(tag, parts))
        return {};
    // Nothing asks for more than the import takes, plus one name to tell
    // that the account holds more; the clients stop paging there.
    const int limit = parts.number > 0 ? parts.number : MaximumDomainsPerApiImport() + 1;
    QStringList names;
    TakeApiRequestFailure();
    TakeApiListPageCap();
    const bool fromWebClient = WebClientDomainList(names, row.webClientName, parts.marker) != 0;
    // A web client that gave nothing hands over to the API: only the
    // API's own failure counts then.
    failure = TakeApiRequestFailure();
    if (!fromWebClient && row.listDomains) {
        row.listDomains(names, limit);
        failure = TakeApiRequestFailure();
    }
    pageCapped = TakeApiListPageCap() && names.size() < limit;
    if (names.size() > limit)
        names.resize(limit);
    QString body;
    for (const QString& name : std::as_const(names))
        body += name + u'\n';
    return body;
}

QString runWhois(const RegistrarInfo& row, const QString& tag)
{
    const qsizetype cut = tag.indexOf(QLatin1String("::::"));
    if (cut < 0)
        return {};
    const QString domain = tag.left(cut);
    // A client asks the web client itself, before its own API.
    if (row.domainText)
        return row.domainText(domain);
    return WebClientWhois(domain, row.webClientName);
}

void postNotice(const RegistrarRequests::Job& job, std::uint64_t serial, const QString& body,
                const QString& failure, bool pageCapped = false)
{
    auto notice = std::make_unique<HttpGetNotice>();
    notice->serial = serial;
    notice->requestTag = job.tag;
    notice->replyText = body;
    notice->errorText = failure;
    if (pageCapped)
        notice->responseHeaders = QString::fromUtf16(kApiListPageCapHeader);
    job.mailbox->post(static_cast<int>(WorkerMessage::HttpGetNotify),
                      failure.isEmpty() ? kHttpGetDone : kHttpGetFailed, std::move(notice));
}

/// What the user reads when a domain list failed: the registrar and why.
QString listFailureText(const RegistrarInfo& row, const QString& reason)
{
    return QStringLiteral("The domains of %1 could not be imported: %2")
        .arg(row.name, reason.section(u'\n', 0, 0).trimmed());
}

void work(const std::shared_ptr<RegistrarRequests::Job>& job)
{
    QString body;
    QString failure;
    bool pageCapped = false;
    try {
        const ScopedApiCancelFlag cancel(&job->cancel);
        body = job->list ? runList(*job->row, job->tag, failure, pageCapped)
                         : runWhois(*job->row, job->tag);
    } catch (const std::exception& e) {
        body.clear(); // a failed registrar call shows as an empty body
        failure = QString::fromUtf8(e.what());
    }
    if (job->mailbox && !job->cancel.load()) {
        if (!job->list || failure.isEmpty()) {
            postNotice(*job, job->serial, body, QString(), pageCapped);
        } else {
            // The names read before the failure are still imported; the
            // request's own entry ends with the failure's notice.
            if (!body.isEmpty())
                postNotice(*job, 0, body, QString());
            postNotice(*job, job->serial, QString(), listFailureText(*job->row, failure));
        }
    }
    std::lock_guard lock(job->mutex);
    job->done = true;
    job->ended.notify_all();
}

} // namespace

RegistrarRequests::RegistrarRequests(CHttpGetArray& registry) : m_registry(registry) {}

RegistrarRequests::~RegistrarRequests()
{
    for (const auto& job : m_jobs)
        job->cancel.store(true);
}

RegistrarRequests& RegistrarRequests::instance()
{
    static RegistrarRequests requests(theHttpGetArray);
    return requests;
}

void RegistrarRequests::setMailbox(std::shared_ptr<WorkerMailbox> mailbox)
{
    m_mailbox = std::move(mailbox);
}

void RegistrarRequests::startList(const RegistrarInfo& row, const QString& marker, int number)
{
    start(row, QStringLiteral("%1::::APIWHOIS_LIST_%2_%3").arg(number).arg(row.tagWord, marker),
          true);
}

void RegistrarRequests::startWhois(const RegistrarInfo& row, const QString& domain)
{
    start(row, QStringLiteral("%1::::APIWHOIS_%2").arg(domain, row.tagWord), false);
}

void RegistrarRequests::start(const RegistrarInfo& row, const QString& tag, bool list)
{
    prune();
    auto carrier = std::make_unique<CHttpGet>();
    carrier->SetRequestTag(tag);
    carrier->setMessageId(static_cast<int>(WorkerMessage::HttpGetNotify));
    auto job = std::make_shared<Job>();
    job->serial = carrier->serial();
    job->tag = tag;
    job->list = list;
    job->row = &row;
    job->mailbox = m_mailbox;
    CHttpGet* entered = m_registry.add(std::move(carrier));
    if (!WorkerPool::shared().post([job] { work(job); })) {
        m_registry.RemoveHttpGet(entered); // nothing will ever post it
        return;
    }
    m_carriers.push_back({job->serial, tag});
    m_jobs.push_back(std::move(job));
}

void RegistrarRequests::prune()
{
    std::erase_if(m_carriers,
                  [this](const Carrier& c) { return m_registry.findRunning(c.serial) == nullptr; });
    std::erase_if(m_jobs, [](const std::shared_ptr<Job>& job) {
        std::lock_guard lock(job->mutex);
        return job->done;
    });
}

QStringList RegistrarRequests::runningTags()
{
    prune();
    QStringList tags;
    for (const Carrier& c : m_carriers)
        tags.append(c.tag);
    return tags;
}

int RegistrarRequests::activeWorkers()
{
    prune();
    return static_cast<int>(m_jobs.size());
}

bool RegistrarRequests::shutDown(std::chrono::milliseconds wait)
{
    for (const auto& job : m_jobs)
        job->cancel.store(true);
    const QDeadlineTimer deadline(wait);
    for (const auto& job : m_jobs) {
        std::unique_lock lock(job->mutex);
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (!job->ended.wait_for(lock, left, [&job] { return job->done; }))
            return false;
    }
    m_jobs.clear();
    return true;
}
