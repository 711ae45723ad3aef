#pragma once

#include "foundation/ArchiveClass.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

class QIODevice;
class TableFileSource;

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

    /// Records where a long text was written (-1: written empty, its
    /// loaded file lost), whether copied from a loaded file or from memory,
    /// so that the value can be read from the new file once it is in place.
    void noteLongText(const void* value, qint64 offset) { m_longTexts.emplace_back(value, offset); }
    const std::vector<std::pair<const void*, qint64>>& longTexts() const { return m_longTexts; }

    /// The loaded files that texts are copied from in this save, each once.
    bool hasTextSource(const TableFileSource* source) const;
    void addTextSource(TableFileSource* source) { m_textSources.push_back({source}); }
    /// Checks after the last copy that every file texts were copied from is
    /// still the one checked before its first; one changed since may have
    /// given other bytes and is marked lost.
    bool textSourcesIntact() const;
    /// Whether a loaded file that texts were copied from was found changed
    /// or cut since its first copy.
    bool lostTextSource() const;

    /// Copies `size` bytes at `offset` of a loaded file into the output.
    /// Short pieces come from a window read ahead, so that texts copied in
    /// file order cost one read per window instead of one each. Throws
    /// ArchiveFileError when the file cannot give them.
    void writeFromSource(TableFileSource* source, qint64 offset, qint64 size);

    /// Writes `size` bytes that `fill(data, n)` puts straight into the
    /// buffer, in pieces; a fill that returns false throws ArchiveFileError.
    template <typename Fill> void writeFilled(qint64 size, Fill&& fill)
    {
        while (size > 0) {
            if (m_used == m_buffer.size())
                flush();
            const qint64 n = std::min(size, m_buffer.size() - m_used);
            if (!fill(m_buffer.data() + m_used, n))
                throwFileError();
            m_used += n;
            size -= n;
        }
    }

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
    [[noreturn]] void throwFileError() const;

    struct StoredClass
    {
        const char* name;
        quint32 index;
    };

    /// Starts writing back to the disk what was written since the last
    /// start, once that is a good piece of the file.
    void startWriteBack();
    /// A loaded file texts are copied from: how far it was read, and how
    /// much of it was handed back once copied.
    struct TextSource
    {
        TableFileSource* source;
        /// -1 until the first read.
        qint64 lastStart = -1;
        qint64 readTo = 0;
        qint64 handedBackTo = 0;
        /// Every read so far went on in file order.
        bool inOrder = true;
    };
    /// This save has read `start` to `end` of `source` into its memory.
    void noteCopied(TableFileSource* source, qint64 start, qint64 end);

    QIODevice& m_device;
    /// The device's file descriptor, -1 for a device without one.
    int m_fd = -1;
    qint64 m_writeBackFrom = 0;
    QString m_fileName;
    QByteArray m_buffer;
    qint64 m_used = 0;
    qint64 m_written = 0;
    std::vector<std::pair<const void*, qint64>> m_longTexts;
    std::vector<TextSource> m_textSources;
    TableFileSource* m_windowSource = nullptr;
    qint64 m_windowStart = 0;
    QByteArray m_window;
    quint32 m_mapCount = 0;
    std::vector<StoredClass> m_classes;
};
