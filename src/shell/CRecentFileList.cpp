/*
 * Holds the paths in memory and copies them from and to numbered profile entries on request.
 * Changes made by Add() and Remove() last only if WriteList() follows.
 */
#include "shell/CRecentFileList.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString entryName(int index)
{
    return QStringLiteral("File") + QString::number(index + 1);
}

} // namespace

CRecentFileList::CRecentFileList(int size) : m_size(size) {}

void CRecentFileList::ReadList()
{
    const auto store = ProfileRegistry::application();
    m_paths.clear();
    for (int i = 0; i < m_size; ++i) {
        const QString path = store->readString(kSection, entryName(i));
        // Gaps close up: with only File1 and File3 stored, the list has two paths, and the next
        // write puts them in File1 and File2.
        if (!path.isEmpty())
            m_paths << path;
    }
}

void CRecentFileList::WriteList() const
{
    const auto store = ProfileRegistry::application();
    for (int i = 0; i < m_size; ++i) {
        // Entries past the end are removed, or a shortened list would bring old paths back at the
        // next read.
        if (i < m_paths.size())
            store->writeString(kSection, entryName(i), m_paths[i]);
        else
            store->removeKey(kSection, entryName(i));
    }
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing before prepending keeps each path unique. With a size of 4, a fifth path pushes out
    // the oldest.
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_size)
        m_paths.removeLast();
}

void CRecentFileList::Remove(const QString& path)
{
    m_paths.removeAll(path);
}

QString CRecentFileList::at(int index) const
{
    return m_paths.value(index);
}
