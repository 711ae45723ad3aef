/*
 * Decodes little-endian archive data through a buffer that is refilled from the device, from a
 * read-ahead block or, for a stream, filled once at the start. The multi-byte reads check the
 * wanted size against the bytes left, then take them from the buffer and refill as needed. The
 * position, the end of the buffer and the count left on the device must change together, since
 * both the length checks and the reported position are computed from them. Object headers add a
 * numbering shared by classes and objects, so they have to be read in archive order.
 */
#include "foundation/ArchiveReader.h"

#include "foundation/FileReadAhead.h"
#include "platform/Windows1252Codec.h"

#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Large: every read and every seek past the buffer is a system call.
constexpr qint64 kReadBufferSize = 256 * 1024;
// Files this large are read ahead on a thread of their own.
constexpr qint64 kLeastReadAhead = 16 * 1024 * 1024;
// Longer class names than the class library keeps are refused as unknown.
constexpr quint16 kMaxClassNameLength = 63;

} // namespace

ArchiveReader::ArchiveReader(QIODevice& device, const QString& fileName)
    : m_device(device), m_fileName(fileName)
{
    if (device.isSequential()) {
        // Nothing tells how much is left on a stream; take what it holds.
        m_buffer = device.readAll();
        m_end = m_buffer.size();
        // With nothing left on the device, the length checks confine every read to this buffer,
        // and positions count from 0.
        m_total = m_end;
    } else {
        m_start = device.pos();
        m_deviceLeft = std::max<qint64>(0, device.size() - m_start);
        m_total = m_deviceLeft;
        const auto* file = qobject_cast<QFileDevice*>(&device);
        if (file && file->handle() >= 0 && m_deviceLeft >= kLeastReadAhead)
            m_ahead = FileReadAhead::start(file->handle(), m_start, m_deviceLeft);
        if (m_ahead) {
            // No data pointer is set yet: position and end are both 0, so the first read has to
            // refill before it touches the data.
            m_capacity = FileReadAhead::kBlockBytes;
            return;
        }
        // Never larger than the data: a 10 KB file gets a 10 KB buffer, and an empty one gets
        // none.
        m_buffer.resize(static_cast<qsizetype>(std::min(kReadBufferSize, m_deviceLeft)));
    }
    m_data = m_buffer.constData();
    m_capacity = m_buffer.size();
}

ArchiveReader::~ArchiveReader()
{
    if (m_ahead) {
        m_ahead.reset();
        // position() works from the counters alone, so it still holds after the read-ahead is
        // gone.
        if (m_device.isOpen())
            m_device.seek(position());
    }
}

char* ArchiveReader::RowTexts::append(size_t count)
{
    if (count > m_capacity - m_size) {
        // At least doubles, so many small appends copy little. With 4096 characters full, 5000
        // more give max(8192, 9096, 4096) = 9096. Growing moves the block, so pointers taken
        // earlier from data() or append() become invalid.
        const size_t capacity = std::max({m_capacity * 2, m_size + count, size_t(4096)});
        auto grown = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(grown.get(), m_data.get(), m_size);
        m_data = std::move(grown);
        m_capacity = capacity;
    }
    char* at = m_data.get() + m_size;
    m_size += count;
    return at;
}

void ArchiveReader::fail(ArchiveErrorCause cause)
{
    if (cause == ArchiveErrorCause::EndOfFile) {
        // With all three at 0, bytesLeft() is 0 and any later read of one byte or more fails its
        // length check.
        m_pos = m_end = 0;
        m_deviceLeft = 0;
    }
    throw ArchiveException(cause, m_fileName);
}

void ArchiveReader::refill()
{
    if (m_ahead) {
        refillAhead();
        return;
    }
    // Unread bytes move to the front so that an item cut by the buffer's end becomes contiguous.
    // With position 262142 and end 262144, 2 bytes are kept and at most 262142 are read behind
    // them.
    const qint64 kept = m_end - m_pos;
    if (kept > 0 && m_pos > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, static_cast<size_t>(kept));
    m_pos = 0;
    m_end = kept;
    const qint64 want = std::min<qint64>(m_buffer.size() - kept, m_deviceLeft);
    if (want <= 0)
        return;
    const qint64 got = m_device.read(m_buffer.data() + kept, want);
    // Bytes were still due here, so getting none is a failure of the device and not the end of the
    // data.
    if (got <= 0)
        throw ArchiveFileError(m_fileName);
    m_data = m_buffer.constData();
    m_end += got;
    m_deviceLeft -= got;
}

void ArchiveReader::refillAhead()
{
    if (m_deviceLeft <= 0)
        return;
    // The unread end of the block (part of a short item) goes before the
    // next block's data; the block itself is filled again.
    char kept[FileReadAhead::kHeadroom];
    // Fits the headroom: readRaw() and skip() come here with nothing unread, and readInPlace()
    // with less than the size it has already limited to kHeadroom.
    const qint64 keptBytes = m_end - m_pos;
    if (keptBytes > 0)
        std::memcpy(kept, m_data + m_pos, static_cast<size_t>(keptBytes));
    const FileReadAhead::Block block = m_ahead->next();
    if (block.size <= 0)
        throw ArchiveFileError(m_fileName);
    char* data = block.data - keptBytes;
    if (keptBytes > 0)
        std::memcpy(data, kept, static_cast<size_t>(keptBytes));
    m_data = data;
    m_pos = 0;
    m_end = keptBytes + block.size;
    m_deviceLeft -= block.size;
}

void ArchiveReader::checkLength(qint64 size)
{
    if (size < 0 || size > bytesLeft())
        fail(ArchiveErrorCause::EndOfFile);
}

void ArchiveReader::readRaw(void* data, qint64 size)
{
    checkLength(size);
    auto* out = static_cast<char*>(data);
    while (size > 0) {
        if (m_pos == m_end) {
            // Reached only with the buffer used up, so bypassing it keeps the bytes in order. Only
            // the device count drops, which is enough to keep position() right.
            if (!m_ahead && size >= m_capacity) {
                // A large block goes straight from the device.
                const qint64 got = m_device.read(out, size);
                if (got <= 0)
                    throw ArchiveFileError(m_fileName);
                m_deviceLeft -= got;
                out += got;
                size -= got;
                continue;
            }
            refill();
        }
        const qint64 n = std::min(size, m_end - m_pos);
        std::memcpy(out, m_data + m_pos, static_cast<size_t>(n));
        m_pos += n;
        out += n;
        size -= n;
    }
}

const char* ArchiveReader::readInPlace(qint64 size)
{
    checkLength(size);
    if (m_end - m_pos < size) {
        // Kept in one piece by a refill: what fits in the buffer, or before
        // a block read ahead.
        if (size > (m_ahead ? FileReadAhead::kHeadroom : m_capacity))
            return nullptr;
        refill();
        // A refill may bring less than asked for. Nothing has been consumed at this point, so the
        // caller can still fetch the same bytes with readRaw().
        if (m_end - m_pos < size)
            return nullptr;
    }
    const char* data = m_data + m_pos;
    m_pos += size;
    return data;
}

void ArchiveReader::skip(qint64 size)
{
    checkLength(size);
    const qint64 buffered = m_end - m_pos;
    if (size <= buffered) {
        m_pos += size;
        return;
    }
    qint64 beyond = size - buffered;
    m_pos = m_end = 0;
    if (m_ahead) {
        // Read ahead all the same: passed over block by block.
        while (beyond > 0) {
            refillAhead();
            if (m_end == 0)
                fail(ArchiveErrorCause::EndOfFile);
            // The last block is usually passed over only in part; the rest of it stays buffered
            // for the next read.
            const qint64 n = std::min(beyond, m_end);
            m_pos = n;
            beyond -= n;
        }
        return;
    }
    // The device already stands behind the buffered bytes, so only the remainder is sought:
    // skipping 1000 with 300 buffered moves it by 700.
    if (!m_device.seek(m_device.pos() + beyond))
        throw ArchiveFileError(m_fileName);
    m_deviceLeft -= beyond;
}

quint8 ArchiveReader::readByte()
{
    if (m_pos < m_end)
        return static_cast<quint8>(m_data[m_pos++]);
    quint8 b = 0;
    readRaw(&b, 1);
    return b;
}

quint16 ArchiveReader::readWord()
{
    uchar b[2];
    if (m_end - m_pos >= 2) {
        std::memcpy(b, m_data + m_pos, 2);
        m_pos += 2;
    } else {
        readRaw(b, 2);
    }
    return qFromLittleEndian<quint16>(b);
}

quint32 ArchiveReader::readDword()
{
    uchar b[4];
    if (m_end - m_pos >= 4) {
        std::memcpy(b, m_data + m_pos, 4);
        m_pos += 4;
    } else {
        readRaw(b, 4);
    }
    return qFromLittleEndian<quint32>(b);
}

quint64 ArchiveReader::readQword()
{
    uchar b[8];
    readRaw(b, 8);
    return qFromLittleEndian<quint64>(b);
}

double ArchiveReader::readDouble()
{
    // Read as an integer first, so that the byte order is settled before the bits are taken as a
    // double.
    const quint64 bits = readQword();
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

quint32 ArchiveReader::readCount()
{
    const quint16 w = readWord();
    // 65534 is stored as the word alone; 65535 equals the marker and therefore needs the long
    // form.
    return w != 0xFFFF ? w : readDword();
}

QString ArchiveReader::readString()
{
    bool wide = false;
    // Each length field gives way to a wider one when it holds its largest value. Byte 05 means 5
    // single-byte characters, FF 2C 01 means 300, and FF FE FF 03 means 3 UTF-16 units, or 6
    // bytes.
    quint64 length = readByte();
    if (length == 0xFF) {
        length = readWord();
        if (length == 0xFFFE) {
            wide = true;
            length = readByte();
            if (length == 0xFF)
                length = readWord();
        }
        if (length == 0xFFFF) {
            length = readDword();
            if (length == 0xFFFFFFFF)
                length = readQword();
        }
    }
    const quint64 bytes = wide ? length * 2 : length;
    // The length is tested as well as the byte count because doubling can wrap: a wide length of
    // 0x8000000000000000 would give 0 bytes and pass.
    if (length > static_cast<quint64>(bytesLeft()) || bytes > static_cast<quint64>(bytesLeft()))
        fail(ArchiveErrorCause::EndOfFile);
    if (!wide) {
        QByteArray raw(static_cast<qsizetype>(bytes), Qt::Uninitialized);
        readRaw(raw.data(), static_cast<qint64>(bytes));
        return Windows1252Codec::decode(raw);
    }
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    readRaw(text.data(), static_cast<qint64>(bytes));
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
        for (QChar& c : text)
            c = QChar(qFromLittleEndian<quint16>(c.unicode()));
    }
    return text;
}

quint32 ArchiveReader::nextIndex()
{
    // The class library refuses archives of more objects than this.
    if (m_mapCount >= 0x3FFFFFFE)
        fail(ArchiveErrorCause::BadIndex);
    // Counts from 1, which leaves 0 free for the null reference.
    return ++m_mapCount;
}

bool ArchiveReader::readObjectHeader(const ArchiveClass& expected)
{
    const quint16 tag = readWord();
    if (tag == ArchiveTag::NewClass) {
        const quint16 schema = readWord();
        const quint16 nameLength = readWord();
        if (nameLength > kMaxClassNameLength || nameLength > bytesLeft()) {
            // A name that cannot be read makes an unknown class, as the class
            // library has it; what was there is used up.
            m_pos = m_end = 0;
            m_deviceLeft = 0;
            fail(ArchiveErrorCause::BadClass);
        }
        QByteArray name(nameLength, Qt::Uninitialized);
        readRaw(name.data(), nameLength);
        // Name and schema are checked before the class is recorded, so a refused class takes no
        // index.
        if (name != QByteArrayView(expected.name))
            fail(ArchiveErrorCause::BadClass);
        if (schema != expected.schema && !expected.versionable)
            fail(ArchiveErrorCause::BadSchema);
        // The class takes its index before its first object does. In a fresh archive the class is
        // 1 and the object 2; the next object of that class arrives as tag 0x8001 and takes 3.
        m_classes.push_back({nextIndex(), name, schema, &expected});
        m_lastSchema = schema;
        nextIndex();
        return true;
    }
    // Widens the short form to the layout of the long one, so the tests below serve both: 0x8001
    // becomes 0x80000001, with the class bit on top and index 1 below.
    const quint32 objectTag = tag == ArchiveTag::BigObject
                                  ? readDword()
                                  : (quint32(tag & ArchiveTag::Class) << 16) | (tag & 0x7FFF);
    if (objectTag == ArchiveTag::Null)
        return false;
    if (!(objectTag & ArchiveTag::BigClass)) {
        // A repeat of an earlier object: table rows and cells each have one
        // owner, so a second reference would make two owners of one object.
        fail(ArchiveErrorCause::BadIndex);
    }
    LoadedClass& loaded = loadedClass(objectTag & ~ArchiveTag::BigClass);
    // Comparing addresses settles the usual case; names are compared only when another
    // ArchiveClass object is expected than last time.
    if (loaded.matched != &expected) {
        if (loaded.name != QByteArrayView(expected.name))
            fail(ArchiveErrorCause::BadClass);
        loaded.matched = &expected;
    }
    m_lastSchema = loaded.schema;
    nextIndex();
    return true;
}

// The reference lasts only until another class is added, since the vector may then move its
// elements.
ArchiveReader::LoadedClass& ArchiveReader::loadedClass(quint32 index)
{
    // A row's cells are all of one class: the last one found is usually
    // the one.
    if (m_lastClass < m_classes.size() && m_classes[m_lastClass].index == index)
        return m_classes[m_lastClass];
    for (size_t i = 0; i < m_classes.size(); ++i) {
        if (m_classes[i].index == index) {
            m_lastClass = i;
            return m_classes[i];
        }
    }
    // Also reached when the index belongs to an object, because only classes are recorded with
    // their numbers.
    fail(ArchiveErrorCause::BadIndex);
}
