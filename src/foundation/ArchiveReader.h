#pragma once

#include "foundation/ArchiveClass.h"
#include "foundation/ArchiveException.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class FileReadAhead;
class QIODevice;
class TableFileSource;

/// Reads the class library's archive form from a device: little-endian
/// numbers, counts, texts and object references.
///
/// Every length and count read is checked against the bytes left before
/// anything is allocated. Faults of the data throw ArchiveException; once
/// the data has ended every further read throws EndOfFile too. A device that
/// refuses a read throws ArchiveFileError.
class ArchiveReader final
{
public:
    /// Characters gathered one text after another, in a buffer that grows
    /// and is used again (no characters are set on growing).
    class RowTexts final
    {
    public:
        size_t size() const { return m_size; }
        bool empty() const { return m_size == 0; }
        const char* data() const { return m_data.get(); }
        /// Room for `count` more characters at the end.
        char* append(size_t count);
        /// Forgets the characters from `size` on.
        void truncate(size_t size) { m_size = size < m_size ? size : m_size; }
        void clear() { m_size = 0; }

    private:
        std::unique_ptr<char[]> m_data;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

    ArchiveReader(QIODevice& device, const QString& fileName);
    /// Leaves a file's position after the bytes that were read.
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    const QString& fileName() const { return m_fileName; }
    /// Bytes between the read position and the end of the data.
    qint64 bytesLeft() const { return (m_end - m_pos) + m_deviceLeft; }

    /// The device position of the next byte to read.
    qint64 position() const { return m_start + (m_total - m_deviceLeft) - (m_end - m_pos); }
    /// Passes over `size` bytes or throws EndOfFile, as readRaw would.
    void skip(qint64 size);
    /// The open file that long texts may stay in instead of being read;
    /// nullptr (the default) reads every text.
    TableFileSource* textSource() const { return m_textSource; }
    void setTextSource(TableFileSource* source) { m_textSource = source; }

    /// Where the short Latin-1 texts of the row being read are gathered, for
    /// the row to keep in one block; nullptr (the default) outside a row.
    RowTexts* rowTexts() const { return m_rowTexts; }
    void setRowTexts(RowTexts* texts) { m_rowTexts = texts; }
    /// An empty gathering place that rows may use one after another.
    RowTexts& spareRowTexts()
    {
        m_spareRowTexts.clear();
        return m_spareRowTexts;
    }

    quint8 readByte();
    quint16 readWord();
    quint32 readDword();
    quint64 readQword();
    double readDouble();
    /// Fills `size` bytes or throws EndOfFile (the rest of the data consumed).
    void readRaw(void* data, qint64 size);
    /// Passes over the next `size` bytes and gives them where they lie in the
    /// read buffer, valid until the next read; nullptr, having read nothing,
    /// when they do not fit in it. Throws EndOfFile as readRaw does.
    const char* readInPlace(qint64 size);
    /// A WORD count, or 0xFFFF and a DWORD count.
    quint32 readCount();
    /// A text: UTF-16 after the 0xFF 0xFFFE tag, else single-byte characters
    /// of the ANSI code page.
    QString readString();
    /// Reads the reference to a new object of the expected class; false for a
    /// null reference. The new object takes the next index. A class not of
    /// that name, another schema, a bad class index and a repeat of an
    /// earlier object throw.
    bool readObjectHeader(const ArchiveClass& expected);
    /// The schema of the class of the object last read by readObjectHeader.
    quint16 objectSchema() const { return m_lastSchema; }

    /// Throws the error of the cause; EndOfFile first skips to the end.
    [[noreturn]] void fail(ArchiveErrorCause cause);

private:
    struct LoadedClass
    {
        quint32 index;
        QByteArray name;
        quint16 schema;
        // The expected class this one was last found to be, so that the
        // objects that follow need no second look at the name.
        const ArchiveClass* matched = nullptr;
    };

    LoadedClass& loadedClass(quint32 index);

    void refill();
    void refillAhead();
    void checkLength(qint64 size);
    quint32 nextIndex();

    QIODevice& m_device;
    QString m_fileName;
    QByteArray m_buffer;
    // A large file is read on a thread of its own, a block ahead; m_data
    // is in its current block then, else in m_buffer.
    std::unique_ptr<FileReadAhead> m_ahead;
    const char* m_data = nullptr;
    qint64 m_capacity = 0; // the most m_data holds
    qint64 m_pos = 0;
    qint64 m_end = 0;
    qint64 m_deviceLeft = 0;
    qint64 m_start = 0; // the device position at the start
    qint64 m_total = 0; // the device bytes that were left at the start
    TableFileSource* m_textSource = nullptr;
    RowTexts* m_rowTexts = nullptr;
    RowTexts m_spareRowTexts;
    quint32 m_mapCount = 0;
    quint16 m_lastSchema = 0;
    std::vector<LoadedClass> m_classes;
    size_t m_lastClass = 0; // where loadedClass() looks first
};
