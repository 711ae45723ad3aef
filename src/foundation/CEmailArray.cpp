/*
 * Keeps a list of mail jobs and gives each waiting one a detached thread. AddEmail queues or
 * merges, StartPending launches and collects failures, and both first drop the jobs already sent.
 * The list itself has no lock; the threads touch only their own job, which they share with the
 * list through a shared_ptr.
 */
#include "foundation/CEmailArray.h"

#include "foundation/CEmail.h"

#include <system_error>
#include <thread>

CEmailArray::CEmailArray() = default;

CEmailArray::~CEmailArray()
{
    purge(true);
}

void CEmailArray::purge(bool all)
{
    // Walks backwards: erase returns the position after the removed job, and the next decrement
    // steps from there to the job before it.
    for (auto it = m_jobs.end(); it != m_jobs.begin();) {
        --it;
        if (all || (*it)->isDone()) {
            it = m_jobs.erase(it);
        }
    }
}

bool CEmailArray::AddEmail(const QString& subject, const QString& fromName,
                           const QString& fromAddress, const QString& toName,
                           const QString& toAddress, const QString& furtherRecipients,
                           const QString& body, const QString& server, const QString& headerMessage,
                           const QString& footerMessage, const QString& login,
                           const QString& password, const QString& security, int port)
{
    purge(false);
    auto job = std::make_shared<CEmail>(subject, fromName, fromAddress, toName, toAddress,
                                        furtherRecipients, body, server, headerMessage,
                                        footerMessage, login, password, security, port);
    // Only a waiting job may take more text, since a running one is being read by its worker. On a
    // match the new job is simply discarded.
    for (const std::shared_ptr<CEmail>& waiting : m_jobs) {
        if (waiting->isWaiting() && waiting->sameMailAs(*job)) {
            waiting->AppendText(body);
            return true;
        }
    }
    m_jobs.push_back(std::move(job));
    return true;
}

int CEmailArray::StartPending(QString& output)
{
    purge(false);
    for (const std::shared_ptr<CEmail>& job : m_jobs) {
        if (!job->isWaiting()) {
            continue;
        }
        // Marked before the thread exists, so the job no longer counts as waiting once its worker
        // runs. The lambda's copy of the pointer keeps the job alive if the list drops it
        // meanwhile.
        job->markStarted();
        try {
            std::thread([job] { job->send(); }).detach();
        } catch (const std::system_error&) {
            // No thread now; the job stays waiting for the next call.
            job->markStarted(false);
        }
    }
    // Each failure is told once; the failed job then goes like a sent one.
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        // A job started just above may already have failed and is then reported in this same call.
        if (!(*it)->isFailed()) {
            ++it;
            continue;
        }
        const QString status = (*it)->status();
        output += (status.isEmpty() ? QStringLiteral("The mail could not be sent") : status) +
                  QLatin1String("\r\n");
        it = m_jobs.erase(it);
    }
    return count();
}
