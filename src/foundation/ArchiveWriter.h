#pragma once

#include "foundation/ArchiveClass.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

class QIODevice;

/// Writes the class library's archive form to a device, buffered. The first
/// object of a class is preceded by the class record, later ones by the
/// short class reference. A device that refuses a write throws
/// ArchiveFileError; flush() must be called at the end.
class ArchiveWriter final
{
public:
    ArchiveWriter(QIODevice& device, const QString& fileName);
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    const QString& fileName() const { return m_fileName; }

    /// Bytes written so far, buffered or not: the file position of the next.
    qint64 position() const { return m_written + m_used; }

    /// Records where a text kept in the loaded file was copied to, so that
    /// the value can point into the new file once it is in place.
    void noteCopiedText(const void* value, qint64 offset) { m_copiedTexts.emplace_back(value, offset); }
    const std::vector<std::pair<const void*, qint64>>& copiedTexts() const { return m_copiedTexts; }

    void writeByte(quint8 value);
    void writeWord(quint16 value);
    void writeDword(quint32 value);
    void writeQword(quint64 value);
    void writeDouble(double value);
    void writeRaw(const void* data, qint64 size);
    /// A WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void writeCount(quint32 count);
    /// A text in the UTF-16 form: 0xFF 0xFFFE, the length, the code units.
    void writeString(const QString& text);
    /// The reference that introduces a new object of the class; the object
    /// takes the next index.
    void writeObjectHeader(const ArchiveClass& cls);
    void writeNullObject() { writeWord(0); }
    /// Writes out the buffer.
    void flush();

private:
    struct StoredClass
    {
        const char* name;
        quint32 index;
    };

    QIODevice& m_device;
    QString m_fileName;
    QByteArray m_buffer;
    qint64 m_used = 0;
    qint64 m_written = 0;
    std::vector<std::pair<const void*, qint64>> m_copiedTexts;
    quint32 m_mapCount = 0;
    std::vector<StoredClass> m_classes;
};
