#pragma once

#include <QString>

#include <memory>

class QLockFile;

/// Keeps one project folder to this process while its project is open, so
/// that a second Kestrava cannot open it and overwrite its changes. The lock
/// is a lock file in the folder; one left by a process that is gone is taken
/// over.
class ProjectLock final
{
public:
    ProjectLock();
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;
    ProjectLock(ProjectLock&&) noexcept;
    ProjectLock& operator=(ProjectLock&&) noexcept;

    static QString FileName() { return QStringLiteral(".kestrava.lock"); }

    /// Locks the folder of a project file. False only when another running
    /// process holds it; `holder` then describes that process. A folder
    /// where no lock file can be made (read-only media) counts as free:
    /// nothing can be written there either.
    bool lock(const QString& projectPath, QString* holder = nullptr);
    bool isLocked() const;
    /// The folder held, "" when none.
    const QString& folder() const { return m_folder; }
    void unlock();

private:
    std::unique_ptr<QLockFile> m_file;
    QString m_folder;
};
