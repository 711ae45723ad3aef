#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QHash>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QSettings;

/// One settings profile kept as an INI file: the stand-in for a registry key
/// with sections and values.
///
/// Section and value names match without regard to letter case, as registry
/// names do; the spelling first written is the one kept in the file. "/" and
/// "\" inside names are escaped, so a server URL stays one section. Every
/// operation holds the store's lock, so worker threads may read and write
/// while the user-interface thread does; `update*` runs a read-modify-write
/// as one step.
///
/// A save replaces the file and is read back before it counts: one that the
/// file could not take whole (past the file-size limit, on a full disk)
/// fails and leaves the file as it was.
class ProfileStore final
{
public:
    explicit ProfileStore(QString iniPath);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    const QString& filePath() const { return m_path; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    /// Writes the value; false when the file could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value);
    /// The stored integer; the default when the value is missing or not a number.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    bool writeInt(const QString& section, const QString& key, int value);

    bool contains(const QString& section, const QString& key) const;
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);
    QStringList sectionNames() const;
    QStringList keyNames(const QString& section) const;

    /// Reads the value, passes it to `change` and writes the result back,
    /// all under the lock. Returns the written value.
    QString updateString(const QString& section, const QString& key, const QString& defaultValue,
                         const std::function<QString(const QString&)>& change);
    int updateInt(const QString& section, const QString& key, int defaultValue,
                  const std::function<int(int)>& change);

    static QString escapeName(const QString& name);
    static QString unescapeName(const QString& name);

    class Batch;
    /// Runs `work` under the store's lock on one loaded copy of the file and
    /// saves once at the end: many writes cost one save, and a
    /// read-modify-write over several values is one step for other threads.
    /// False when the save failed.
    bool batch(const std::function<void(Batch&)>& work);

    /// Grows with every write and removal made through this store and when
    /// the file, changed by someone else, is read again, so a reader may
    /// keep values it derived until the number changes.
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }
    /// The generation once the store has looked whether the file changed
    /// behind it (which it does at most once per event-loop turn).
    quint64 freshGeneration() const;

private:
    class Session;

    QString readLocked(Session* s, const QString& section, const QString& key, bool* found) const;
    bool writeLocked(Session& s, const QString& section, const QString& key, const QString& value,
                     bool save = true);
    bool syncLocked(Session& s);
    /// Makes the in-memory copy match the file; `s` (may be null) is a
    /// session already open, whose unsaved changes count as the file's.
    void ensureFreshLocked(Session* s) const;
    /// False while the file cannot have changed since it was last looked at.
    bool mayHaveChangedLocked() const;
    void loadCacheLocked(Session& s) const;
    QStringList sortedNames(const QHash<QString, QString>& names) const;
    QString storedSection(const QString& section) const;
    QString storedKey(const QString& storedSectionName, const QString& key) const;

    void bumpGeneration() const { m_generation.fetch_add(1, std::memory_order_acq_rel); }
    void forgetReadsLocked() const
    {
        m_reads.clear();
        m_readCount = 0;
    }

    QString m_path;
    mutable QMutex m_mutex;
    mutable std::atomic<quint64> m_generation{0};
    // Kept open so the parsed file stays in memory between operations; a
    // large file is otherwise read and parsed again on every call.
    std::unique_ptr<QSettings> m_pin;
    // The file's content, read once and then kept in step with every write
    // made here; reloaded when the file changes on disk behind the store.
    // Names are lower-cased escaped names mapped to the spelling in the file.
    mutable bool m_cacheLoaded = false;
    struct FileStamp
    {
        qint64 inode = -1, size = -1, seconds = -1, nanoseconds = -1;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);
    mutable FileStamp m_stamp;
    mutable quint64 m_seenTurns = ~quint64(0), m_seenSaves = ~quint64(0);
    mutable qint64 m_checkedAt = 0;
    mutable QHash<QString, QString> m_sections;
    mutable QHash<QString, QHash<QString, QString>> m_keys;
    mutable QHash<QString, QString> m_values; // "section/key", lower-cased
    /// Values as last read, by section and key spelled as the reader asked
    /// (absent: not in the file); emptied whenever the values change.
    mutable QHash<QString, QHash<QString, std::optional<QString>>> m_reads;
    mutable qsizetype m_readCount = 0; ///< Entries of m_reads, in all sections.
};

/// The operations of one `ProfileStore::batch` call; valid only inside it.
class ProfileStore::Batch final
{
public:
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);
    QStringList keyNames(const QString& section) const;

private:
    friend class ProfileStore;
    Batch(ProfileStore& store, Session& session) : m_store(store), m_session(session) {}

    ProfileStore& m_store;
    Session& m_session;
    bool m_written = false;
};
