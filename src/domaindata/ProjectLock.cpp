/*
 * Holds a lock file in a project's folder through QLockFile, for as long as the object keeps it.
 */
#include "domaindata/ProjectLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

ProjectLock::ProjectLock() = default;
ProjectLock::~ProjectLock() = default;
ProjectLock::ProjectLock(ProjectLock&&) noexcept = default;
ProjectLock& ProjectLock::operator=(ProjectLock&&) noexcept = default;

bool ProjectLock::lock(const QString& projectPath, QString* holder)
{
    const QString folder = QFileInfo(projectPath).absolutePath();
    // A second QLockFile on the same folder would find it taken by this very process, so a
    // repeated call ends here.
    if (isLocked() && QDir(folder) == QDir(m_folder))
        return true;
    auto file = std::make_unique<QLockFile>(folder + QLatin1Char('/') + FileName());
    // A project stays open for hours: only a lock whose process is gone is
    // stale, never one that is merely old.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        // Replacing the old lock releases it only now, so a refused attempt leaves the earlier
        // folder locked.
        m_file = std::move(file);
        m_folder = folder;
        return true;
    }
    // This success stores no lock: isLocked() and folder() still describe what was held before.
    if (file->error() != QLockFile::LockFailedError)
        return true;
    if (holder) {
        qint64 pid = 0;
        QString host;
        QString app;
        *holder = file->getLockInfo(&pid, &host, &app)
                      ? QStringLiteral("process %1 on %2").arg(pid).arg(host)
                      : QStringLiteral("another process");
    }
    return false;
}

bool ProjectLock::isLocked() const
{
    return m_file && m_file->isLocked();
}

void ProjectLock::unlock()
{
    m_file.reset();
    m_folder.clear();
}
