#pragma once

#include <QString>
#include <QStringList>

/// The most recently opened project files, newest first, kept in the
/// profile section "Recent File List" as "File1".."FileN".
class CRecentFileList final
{
public:
    explicit CRecentFileList(int size = 4);

    void ReadList();
    void WriteList() const;
    /// Puts the path at the top; an equal path already listed moves there.
    void Add(const QString& path);
    void Remove(const QString& path);
    /// The entry at the index (0 = "File1"); empty when there is none.
    QString at(int index) const;
    int count() const { return int(m_paths.size()); }

private:
    int m_size;
    QStringList m_paths;
};
