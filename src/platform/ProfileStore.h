#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QHash>

#include <functional>

/// One settings profile kept as an INI file: the stand-in for a registry key
/// with sections and values.
///
/// Section and value names match without regard to letter case, as registry
/// names do; the spelling first written is the one kept in the file. "/" and
/// "\" inside names are escaped, so a server URL stays one section. Every
/// operation holds the store's lock, so worker threads may read and write
/// while the user-interface thread does; `update*` runs a read-modify-write
/// as one step.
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

private:
    class Session;

    QString readLocked(Session& s, const QString& section, const QString& key, bool* found) const;
    bool writeLocked(Session& s, const QString& section, const QString& key, const QString& value);
    void loadNamesLocked(Session& s) const;
    QString storedSection(const QString& section) const;
    QString storedKey(const QString& storedSectionName, const QString& key) const;

    QString m_path;
    mutable QMutex m_mutex;
    // Lower-cased escaped name -> escaped name as stored in the file.
    mutable bool m_namesLoaded = false;
    mutable QHash<QString, QString> m_sections;
    mutable QHash<QString, QHash<QString, QString>> m_keys;
};
