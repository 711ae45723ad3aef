#pragma once

#include "domaindata/CUndoStringArray.h"
#include "domaindata/StringListFile.h"

#include <QString>
#include <QStringList>

#include <span>

/// The project's keyword lists, kept in "keywordlists.bin" in the project
/// folder: the lists one after another, each in the list-file form (a DWORD
/// count, then each text). A project without keywords has no such file.
class KeywordListsFile final
{
public:
    static QString FileName() { return QStringLiteral("keywordlists.bin"); }

    /// Writes the lists; when all are empty, removes the file instead. The
    /// old file is replaced only once the new one is complete.
    static FileSaveResult Save(const QString& path, std::span<const CUndoStringArray> lists);
    /// Reads the lists that the file holds into `lists` (each emptied
    /// first). A missing file leaves every list empty; a file that breaks
    /// off keeps what was read before the break. False when the file exists
    /// but could not be read completely.
    static bool Load(const QString& path, std::span<CUndoStringArray> lists);
};
