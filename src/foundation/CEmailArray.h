#pragma once

#include <QString>

#include <memory>
#include <vector>

class CEmail;

/// The e-mail jobs of one owner, each sent on a worker thread of its own.
/// Used on the user-interface thread only. A running job is owned jointly
/// by the list and its worker, so destroying the list never frees a job
/// under its thread: the worker finishes the send and then lets go.
class CEmailArray final
{
public:
    CEmailArray();
    ~CEmailArray();
    CEmailArray(const CEmailArray&) = delete;
    CEmailArray& operator=(const CEmailArray&) = delete;

    /// Queues a mail, merging its body into an equal waiting job when there
    /// is one, so alert batches made before the first send go out together.
    /// Always true.
    bool AddEmail(const QString& subject, const QString& fromName, const QString& fromAddress,
                  const QString& toName, const QString& toAddress, const QString& furtherRecipients,
                  const QString& body, const QString& server, const QString& headerMessage,
                  const QString& footerMessage, const QString& login, const QString& password,
                  const QString& security, int port);
    /// Drops sent jobs, starts a worker for every waiting job, appends the
    /// status text of every failed job (each followed by CR LF) to `output`,
    /// drops those jobs too (each failure is told once) and returns the
    /// number of jobs left.
    int StartPending(QString& output);

    int count() const { return static_cast<int>(m_jobs.size()); }
    const CEmail& at(int index) const { return *m_jobs.at(static_cast<std::size_t>(index)); }
    /// Shows when a job is finally gone, also after it left the list while
    /// its worker still held it.
    std::weak_ptr<const CEmail> watch(int index) const
    {
        return m_jobs.at(static_cast<std::size_t>(index));
    }

private:
    /// Drops the sent jobs, or with `all` every job.
    void purge(bool all);

    std::vector<std::shared_ptr<CEmail>> m_jobs;
};
