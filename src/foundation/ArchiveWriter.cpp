#include "foundation/ArchiveWriter.h"

#include "foundation/ArchiveException.h"
#include "foundation/TableFileSource.h"

#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>

#include <fcntl.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kWriteBufferSize = 256 * 1024;
// Texts copied from a loaded file are read a window of this at a time.
constexpr qint64 kWindowSize = 1024 * 1024;
// Written pieces of a file are sent on to the disk at this size.
constexpr qint64 kWriteBackStep = 8 * 1024 * 1024;
// Pages of a loaded file that were copied are handed back at this size.
constexpr qint64 kHandBackStep = 16 * 1024 * 1024;

/// The record of `source` among a writer's text sources; null when none.
template <typename Records>
auto* sourceRecord(Records& records, const TableFileSource* source)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [source](const auto& r) { return r.source == source; });
    return found == records.end() ? nullptr : &*found;
}

} // namespace

ArchiveWriter::ArchiveWriter(QIODevice& device, const QString& fileName)
    : m_device(device), m_fileName(fileName), m_buffer(kWriteBufferSize, Qt::Uninitialized)
{
    if (const auto* file = qobject_cast<const QFileDevice*>(&device))
        m_fd = file->handle();
}

void ArchiveWriter::startWriteBack()
{
    // A save ends by waiting until the whole file is on the disk. Sending
    // each piece on while the rest is still being made leaves that wait
    // little to do; the device writes the pieces in the background.
    if (m_fd < 0 || m_written - m_writeBackFrom < kWriteBackStep)
        return;
    ::sync_file_range(m_fd, m_writeBackFrom, m_written - m_writeBackFrom, SYNC_FILE_RANGE_WRITE);
    m_writeBackFrom = m_written;
}

void ArchiveWriter::noteCopied(TableFileSource* source, qint64 start, qint64 end)
{
    // Once saved, the table reads its texts from the new file, so the pages
    // of the loaded file that were copied serve nobody here. Handed back now,
    // they hold the new file instead of the system finding fresh memory for
    // it while both files are cached. What lies before the start of a read
    // in file order was copied; each hand-back costs the system a pass over
    // its page lists, so it comes in large pieces.
    TextSource* copied = sourceRecord(m_textSources, source);
    if (!copied)
        return;
    if (copied->lastStart < 0)
        copied->lastStart = copied->readTo = copied->handedBackTo = start;
    // Rows put in another order since the load copy their texts out of file
    // order: a range handed back could still hold texts to copy, so nothing
    // more is handed back in this save.
    if (!copied->inOrder || start < copied->lastStart || start > copied->readTo + kWindowSize) {
        copied->inOrder = false;
        return;
    }
    copied->lastStart = start;
    copied->readTo = std::max(copied->readTo, end);
    if (start - copied->handedBackTo >= kHandBackStep) {
        source->dropCached(copied->handedBackTo, start - copied->handedBackTo);
        copied->handedBackTo = start;
    }
}

void ArchiveWriter::writeFromSource(TableFileSource* source, qint64 offset, qint64 size)
{
    if (size > kWindowSize / 4) {
        const qint64 start = offset;
        writeFilled(size, [&](char* data, qint64 n) {
            const bool ok = source->readUnchecked(offset, data, n);
            offset += n;
            return ok;
        });
        noteCopied(source, start, offset);
        return;
    }
    if (source != m_windowSource || offset < m_windowStart ||
        offset + size > m_windowStart + m_window.size()) {
        m_windowSource = nullptr;
        const qint64 n = std::max(size, std::min(kWindowSize, source->size() - offset));
        m_window.resize(static_cast<qsizetype>(n));
        if (!source->readUnchecked(offset, m_window.data(), n))
            throwFileError();
        m_windowSource = source;
        m_windowStart = offset;
        noteCopied(source, offset, offset + n);
    }
    writeRaw(m_window.constData() + (offset - m_windowStart), size);
}

bool ArchiveWriter::hasTextSource(const TableFileSource* source) const
{
    return sourceRecord(m_textSources, source) != nullptr;
}

bool ArchiveWriter::lostTextSource() const
{
    return std::any_of(m_textSources.begin(), m_textSources.end(),
                       [](const TextSource& s) { return s.source->isLost(); });
}

bool ArchiveWriter::textSourcesIntact() const
{
    bool intact = true;
    for (const TextSource& s : m_textSources)
        intact = s.source->intact() && intact;
    return intact;
}

void ArchiveWriter::throwFileError() const
{
    throw ArchiveFileError(m_fileName);
}

void ArchiveWriter::flush()
{
    qint64 done = 0;
    while (done < m_used) {
        const qint64 n = m_device.write(m_buffer.constData() + done, m_used - done);
        if (n <= 0)
            throw ArchiveFileError(m_fileName);
        done += n;
    }
    m_written += m_used;
    m_used = 0;
    startWriteBack();
}

void ArchiveWriter::writeRaw(const void* data, qint64 size)
{
    const auto* in = static_cast<const char*>(data);
    if (size >= m_buffer.size()) {
        flush();
        while (size > 0) {
            const qint64 n = m_device.write(in, size);
            if (n <= 0)
                throw ArchiveFileError(m_fileName);
            in += n;
            size -= n;
            m_written += n;
        }
        startWriteBack();
        return;
    }
    if (m_used + size > m_buffer.size())
        flush();
    std::memcpy(m_buffer.data() + m_used, in, static_cast<size_t>(size));
    m_used += size;
}

void ArchiveWriter::writeByte(quint8 value)
{
    writeRaw(&value, 1);
}

void ArchiveWriter::writeWord(quint16 value)
{
    uchar b[2];
    qToLittleEndian(value, b);
    writeRaw(b, 2);
}

void ArchiveWriter::writeDword(quint32 value)
{
    uchar b[4];
    qToLittleEndian(value, b);
    writeRaw(b, 4);
}

void ArchiveWriter::writeQword(quint64 value)
{
    uchar b[8];
    qToLittleEndian(value, b);
    writeRaw(b, 8);
}

void ArchiveWriter::writeDouble(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    writeQword(bits);
}

void ArchiveWriter::writeCount(quint32 count)
{
    if (count < 0xFFFF) {
        writeWord(static_cast<quint16>(count));
    } else {
        writeWord(0xFFFF);
        writeDword(count);
    }
}

void ArchiveWriter::writeString(const QString& text)
{
    const auto length = static_cast<quint64>(text.size());
    writeByte(0xFF);
    writeWord(0xFFFE);
    if (length < 0xFF) {
        writeByte(static_cast<quint8>(length));
    } else {
        writeByte(0xFF);
        if (length < 0xFFFE) {
            writeWord(static_cast<quint16>(length));
        } else {
            writeWord(0xFFFF);
            writeDword(static_cast<quint32>(length));
        }
    }
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        writeRaw(text.constData(), static_cast<qint64>(length) * 2);
    } else {
        for (QChar c : text)
            writeWord(c.unicode());
    }
}

void ArchiveWriter::writeObjectHeader(const ArchiveClass& cls)
{
    const auto it = std::find_if(m_classes.begin(), m_classes.end(), [&](const StoredClass& c) {
        return std::strcmp(c.name, cls.name) == 0;
    });
    if (it == m_classes.end()) {
        const auto nameLength = static_cast<quint16>(std::strlen(cls.name));
        writeWord(ArchiveTag::NewClass);
        writeWord(cls.schema);
        writeWord(nameLength);
        writeRaw(cls.name, nameLength);
        m_classes.push_back({cls.name, ++m_mapCount});
    } else if (it->index < ArchiveTag::BigObject) {
        writeWord(static_cast<quint16>(ArchiveTag::Class | it->index));
    } else {
        writeWord(ArchiveTag::BigObject);
        writeDword(ArchiveTag::BigClass | it->index);
    }
    ++m_mapCount;
}
