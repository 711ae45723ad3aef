/*
 * Loads and stores a list of texts as a count followed by the texts, both overloads keeping the
 * same order.
 */
#include "foundation/StringArrayArchive.h"

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"

#include <algorithm>

bool SerializeStringArraySafe(QStringList& list, ArchiveReader& ar)
{
    list.clear();
    try {
        const quint32 count = ar.readDword();
        // Each text takes at least its length byte.
        list.reserve(static_cast<qsizetype>(std::min<qint64>(count, ar.bytesLeft())));
        for (quint32 i = 0; i < count; ++i)
            list.append(ar.readString());
    } catch (const ArchiveException&) {
        // The list may be partly filled here, so only the result tells a broken archive from a
        // short list.
        return false;
    }
    return true;
}

bool SerializeStringArraySafe(const QStringList& list, ArchiveWriter& ar)
{
    // No exception is caught on this side.
    ar.writeDword(static_cast<quint32>(list.size()));
    for (const QString& text : list)
        ar.writeString(text);
    return true;
}
