/*
 * Saves and loads files through the archive classes, turning archive exceptions into results.
 * Saving goes through QSaveFile, so the target is replaced only on commit; the string list
 * functions add the list format on top.
 */
#include "domaindata/StringListFile.h"
#include "foundation/CommitWholeSave.h"

#include "foundation/ArchiveException.h"
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/StringArrayArchive.h"

#include <QFile>
#include <QSaveFile>

FileSaveResult SaveStringListFile(const QString& path, const QStringList& list)
{
    return SaveArchiveFile(path,
                           [&list](ArchiveWriter& ar) { SerializeStringArraySafe(list, ar); });
}

FileSaveResult SaveArchiveFile(const QString& path,
                               const std::function<void(ArchiveWriter&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileSaveResult::failed(file.errorString());
    try {
        ArchiveWriter ar(file, path);
        write(ar);
        // Flushed inside the try, so that a failure at this last step also cancels the save.
        ar.flush();
    } catch (const ArchiveFileError&) {
        // Copied before cancelling, so the reason is the one from the failed write.
        const QString why = file.errorString();
        file.cancelWriting();
        return FileSaveResult::failed(why);
    }
    if (!CommitWholeSave(file))
        return FileSaveResult::failed(file.errorString());
    return {};
}

bool LoadStringListFile(const QString& path, QStringList& list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Filled apart from the caller's list, so old entries are replaced and not mixed with the new
    // ones.
    QStringList read;
    try {
        ArchiveReader ar(file, path);
        SerializeStringArraySafe(read, ar);
    } catch (const ArchiveFileError&) {
        // A device failure mid-file keeps nothing more than a cut file would.
    }
    list = std::move(read);
    return true;
}
