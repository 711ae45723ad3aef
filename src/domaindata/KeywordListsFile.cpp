/*
 * Stores string lists back to back in one archive. Only its position tells a list apart, so Load
 * needs the lists in the order Save had them.
 */
#include "domaindata/KeywordListsFile.h"

#include "foundation/ArchiveException.h"
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/StringArrayArchive.h"

#include <QFile>

#include <algorithm>

FileSaveResult KeywordListsFile::Save(const QString& path, std::span<const CUndoStringArray> lists)
{
    if (std::all_of(lists.begin(), lists.end(),
                    [](const CUndoStringArray& l) { return l.isEmpty(); })) {
        if (QFile::exists(path) && !QFile::remove(path))
            return FileSaveResult::failed(QStringLiteral("the old file could not be removed"));
        return {};
    }
    return SaveArchiveFile(path, [lists](ArchiveWriter& ar) {
        // Empty lists are written too, which keeps the later ones in place.
        for (const CUndoStringArray& list : lists)
            SerializeStringArraySafe(list, ar);
    });
}

bool KeywordListsFile::Load(const QString& path, std::span<CUndoStringArray> lists)
{
    // Emptied before the file is looked at, so a missing or unopenable file leaves no old keywords
    // behind.
    for (CUndoStringArray& list : lists)
        list.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        ArchiveReader ar(file, path);
        for (CUndoStringArray& list : lists) {
            // The lists after the break stay empty.
            if (!SerializeStringArraySafe(static_cast<QStringList&>(list), ar))
                return false;
        }
    } catch (const ArchiveFileError&) {
        return false;
    }
    return true;
}
