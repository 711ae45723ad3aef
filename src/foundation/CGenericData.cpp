#include "foundation/CGenericData.h"

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/TableFileSource.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

const ArchiveClass CGenericData::kClass = {"CGenericData", 1};

namespace {

// Value bytes of each fixed-size type; -1 for a type whose value form is
// not known (objects, decimals), 0 for none.
int valueSize(VARTYPE vt)
{
    if (vt & (VT_BYREF | VT_ARRAY))
        return 0;
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
        return 0;
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_ERROR:
    case VT_UI4:
    case VT_R4:
        return 4;
    case VT_R8:
    case VT_DATE:
    case VT_CY:
    case VT_I8:
    case VT_UI8:
        return 8;
    default:
        return vt > VT_UI8 ? 0 : -1;
    }
}

// A short text of `length` little-endian UTF-16 units: with the other
// texts of its row when every character is Latin-1, else on its own.
OleVariant shortText(ArchiveReader::RowTexts* rowTexts, const char* raw, qsizetype length)
{
    const auto* bytes = reinterpret_cast<const uchar*>(raw);
    if (rowTexts && length > 0) {
        const size_t offset = rowTexts->size();
        char* out = rowTexts->append(static_cast<size_t>(length));
        uchar high = 0;
        for (qsizetype i = 0; i < length; ++i) {
            out[i] = static_cast<char>(bytes[2 * i]);
            high |= bytes[2 * i + 1];
        }
        if (high == 0)
            return OleVariant::fromRowText(offset, static_cast<quint32>(length));
        rowTexts->truncate(offset);
    }
    char16_t units[CGenericData::kLongTextBytes / 2];
    for (qsizetype i = 0; i < length; ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return OleVariant::fromUtf16(units, length);
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

template <typename T> int threeWay(T a, T b)
{
    return a > b ? 1 : (a == b ? 0 : -1);
}

} // namespace

OleVariant CGenericData::ReadVariant(ArchiveReader& ar)
{
    const VARTYPE vt = ar.readWord();
    if (vt == VT_BSTR) {
        const quint32 bytes = ar.readDword();
        // UTF-16 text has an even byte count.
        if (bytes % 2 != 0)
            ar.fail(ArchiveErrorCause::BadIndex);
        if (bytes > ar.bytesLeft())
            ar.fail(ArchiveErrorCause::EndOfFile);
        if (TableFileSource* source = ar.textSource(); source && bytes > kLongTextBytes) {
            const qint64 offset = ar.position();
            ar.skip(bytes);
            return OleVariant::fromFileText(source, offset, bytes);
        }
        if (bytes <= kLongTextBytes) {
            // Short texts, most of a table, are kept compact where they can be.
            const char* raw = ar.readInPlace(bytes);
            char16_t units[kLongTextBytes / 2];
            if (!raw) {
                ar.readRaw(units, bytes);
                raw = reinterpret_cast<const char*>(units);
            }
            return shortText(ar.rowTexts(), raw, static_cast<qsizetype>(bytes / 2));
        }
        QString text(static_cast<qsizetype>(bytes / 2), Qt::Uninitialized);
        ar.readRaw(text.data(), bytes);
        if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN) {
            for (QChar& c : text)
                c = QChar(qFromLittleEndian<quint16>(c.unicode()));
        }
        return OleVariant::fromString(std::move(text));
    }
    const int size = valueSize(vt);
    quint64 bits = 0;
    switch (size) {
    case 0:
        break;
    case 1:
        bits = ar.readByte();
        break;
    case 2:
        bits = ar.readWord();
        break;
    case 4:
        bits = ar.readDword();
        break;
    case 8:
        bits = ar.readQword();
        break;
    default:
        ar.fail(ArchiveErrorCause::BadIndex);
    }
    OleVariant value = OleVariant::fromRaw(vt, bits);
    if (vt == VT_DATE) {
        const double day = value.doubleValue();
        if (!std::isfinite(day) || day < OleDateTime::kMinDate || day > OleDateTime::kMaxDate)
            ar.fail(ArchiveErrorCause::BadIndex);
    }
    return value;
}

// Copies the bytes of a text left in the loaded file. The file is checked once per save before its
// first copy (and again by the caller after the last); a file that was changed underneath has lost
// its texts, and they are written empty.
void CGenericData::writeFileText(ArchiveWriter& ar, const OleVariant& value)
{
    TableFileSource* source = value.fileSource();
    if (!source->isLost() && !ar.hasTextSource(source) && source->intact())
        ar.addTextSource(source);
    if (source->isLost()) {
        ar.writeDword(0);
        ar.noteLongText(&value, -1);
        return;
    }
    ar.writeDword(value.fileBytes());
    ar.noteLongText(&value, ar.position());
    ar.writeFromSource(source, value.fileOffset(), value.fileBytes());
}

// A text that a load would leave in the file is noted, so that once the file
// is saved the value reads it from there instead of holding it in memory.
void CGenericData::writeTextBytes(ArchiveWriter& ar, const OleVariant& value, quint32 bytes)
{
    ar.writeDword(bytes);
    if (bytes > kLongTextBytes)
        ar.noteLongText(&value, ar.position());
}

void CGenericData::WriteVariant(ArchiveWriter& ar, const OleVariant& value)
{
    const VARTYPE vt = value.vt();
    ar.writeWord(vt);
    if (value.isFileText()) {
        writeFileText(ar, value);
        return;
    }
    if (const QLatin1StringView latin1 = value.latin1View(); !latin1.isNull()) {
        // Widened in pieces on the stack: no text is built on the way.
        writeTextBytes(ar, value, static_cast<quint32>(latin1.size()) * 2);
        uchar piece[1024];
        for (qsizetype done = 0; done < latin1.size();) {
            const qsizetype n = std::min<qsizetype>(latin1.size() - done, sizeof piece / 2);
            for (qsizetype i = 0; i < n; ++i) {
                piece[2 * i] = static_cast<uchar>(latin1[done + i].toLatin1());
                piece[2 * i + 1] = 0;
            }
            ar.writeRaw(piece, static_cast<qint64>(n) * 2);
            done += n;
        }
        return;
    }
    if (vt == VT_BSTR) {
        const QString text = value.textValue();
        writeTextBytes(ar, value, static_cast<quint32>(text.size()) * 2);
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            ar.writeRaw(text.constData(), static_cast<qint64>(text.size()) * 2);
        } else {
            for (QChar c : text)
                ar.writeWord(c.unicode());
        }
        return;
    }
    const quint64 bits = value.rawBits();
    switch (valueSize(vt)) {
    case 1:
        ar.writeByte(static_cast<quint8>(bits));
        break;
    case 2:
        ar.writeWord(static_cast<quint16>(bits));
        break;
    case 4:
        ar.writeDword(static_cast<quint32>(bits));
        break;
    case 8:
        ar.writeQword(bits);
        break;
    default:
        break;
    }
}

void CGenericData::Serialize(ArchiveReader& ar)
{
    *this = Read(ar);
}

CGenericData CGenericData::Read(ArchiveReader& ar)
{
    try {
        return CGenericData(ReadVariant(ar));
    } catch (const ArchiveException& e) {
        ReportArchiveError(e);
    }
    return CGenericData();
}

void CGenericData::Serialize(ArchiveWriter& ar) const
{
    WriteVariant(ar, m_value);
}

int CGenericData::Compare(const OleVariant& other, bool ordinal) const
{
    const bool thisEmpty = m_value.isEmpty();
    const bool otherEmpty = other.isEmpty();
    if (thisEmpty != otherEmpty)
        return thisEmpty ? -1 : 1;
    switch (m_value.vt()) {
    case VT_I4:
        if (other.vt() == VT_I4)
            return threeWay(m_value.intValue(), other.intValue());
        [[fallthrough]];
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_R4:
    case VT_R8: {
        double mine = 0;
        double theirs = 0;
        m_value.toNumber(&mine);
        if (!other.toNumber(&theirs))
            return 0;
        return threeWay(mine, theirs);
    }
    case VT_DATE: {
        double theirs = 0;
        if (!other.toNumber(&theirs))
            return 0;
        // Days before day 0 count their fraction forward, so compare on the
        // continuous scale.
        const double mine = m_value.dateValue().linear();
        const double otherDay = OleDateTime(theirs).linear();
        return threeWay(otherDay, mine);
    }
    case VT_BSTR: {
        const QString mine = m_value.textValue();
        if (other.vt() == VT_BSTR) {
            return sign(QString::compare(other.textValue(), mine,
                                         ordinal ? Qt::CaseSensitive : Qt::CaseInsensitive));
        }
        return sign(QString::compare(other.toText(), mine,
                                     ordinal ? Qt::CaseSensitive : Qt::CaseInsensitive));
    }
    default:
        return 0;
    }
}
