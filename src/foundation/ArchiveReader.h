#pragma once

#include "foundation/ArchiveClass.h"
#include "foundation/ArchiveException.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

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
    ArchiveReader(QIODevice& device, const QString& fileName);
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
    std::string* rowTexts() const { return m_rowTexts; }
    void setRowTexts(std::string* texts) { m_rowTexts = texts; }

    quint8 readByte();
    quint16 readWord();
    quint32 readDword();
    quint64 readQword();
    double readDouble();
    /// Fills `size` bytes or throws EndOfFile (the rest of the data consumed).
    void readRaw(void* data, qint64 size);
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
    };

    void refill();
    void checkLength(qint64 size);
    quint32 nextIndex();

    QIODevice& m_device;
    QString m_fileName;
    QByteArray m_buffer;
    qint64 m_pos = 0;
    qint64 m_end = 0;
    qint64 m_deviceLeft = 0;
    qint64 m_start = 0; // the device position at the start
    qint64 m_total = 0; // the device bytes that were left at the start
    TableFileSource* m_textSource = nullptr;
    std::string* m_rowTexts = nullptr;
    quint32 m_mapCount = 0;
    quint16 m_lastSchema = 0;
    std::vector<LoadedClass> m_classes;
};
