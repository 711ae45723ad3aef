/*
 * Builds, copies, compares and converts the value of one table cell. The type code says what the
 * value means, while the storage tag says which union member is live, so code that follows a
 * pointer goes by the tag. A factory fills a fresh value, copyFrom() duplicates one, and destroy()
 * gives back what it owned and leaves it empty. A text left in its file holds one counted
 * reference on the source, taken when the value is made or copied and given up in destroy().
 * Conversions get their text from textValue(), which hides where it is stored.
 */
#include "foundation/OleVariant.h"

#include "foundation/BulkMemory.h"
#include "foundation/TableFileSource.h"
#include "foundation/VariantDateText.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

double bitsToDouble(quint64 bits)
{
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

quint64 doubleToBits(double d)
{
    quint64 bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    return bits;
}

float bitsToFloat(quint64 bits)
{
    // A float fills only the low 32 of the value bits, so these are cut out first; copying from
    // the 64-bit value directly would depend on byte order.
    const auto low = static_cast<quint32>(bits);
    float f = 0;
    std::memcpy(&f, &low, sizeof f);
    return f;
}

// Numbers in the platform's form: up to 15 (7 for floats) significant
// digits and the locale's decimal separator.
QString floatText(double value, int digits)
{
    QString text = QString::number(value, 'g', digits);
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// A currency value counts ten-thousandths.
QString currencyText(qint64 value)
{
    const bool negative = value < 0;
    // Negating as unsigned also works for the lowest qint64, whose magnitude does not fit a signed
    // value.
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString text = QString::number(magnitude / 10000);
    quint64 fraction = magnitude % 10000;
    if (fraction != 0) {
        // Padding keeps the leading zeros of the fraction: 10050 gives 1 and 50, then "0050", then
        // "005" without its trailing zero, so the text is "1.005" with a point as separator.
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLocale().decimalPoint() + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

void* OleVariant::FileText::operator new(std::size_t bytes)
{
    return BulkMemory::allocate(bytes);
}

void OleVariant::FileText::operator delete(void* text) noexcept
{
    BulkMemory::release(text);
}

// Frees by storage tag. Row characters belong to the row and are left alone.
void OleVariant::destroy() noexcept
{
    switch (m_store) {
    case Store::String:
        delete m_string;
        break;
    case Store::Latin1:
        delete[] m_chars;
        break;
    case Store::File:
        // The source is reached through the FileText, so its reference is given up before the
        // block is deleted.
        m_file->source->release();
        delete m_file;
        break;
    case Store::Inline:
    case Store::RowLatin1:
        break;
    }
    // Resetting the tag together with the pointer lets the destructor or a second destroy() find
    // nothing left to free.
    m_store = Store::Inline;
    m_bits = 0;
    m_length = 0;
    m_vt = VT_EMPTY;
}

namespace {

char* copyChars(const char* chars, quint32 length)
{
    // An empty text is a null pointer with length 0; delete[] accepts it and latin1View() turns it
    // into an empty view that is not null.
    if (length == 0)
        return nullptr;
    char* out = new char[length];
    std::memcpy(out, chars, length);
    return out;
}

} // namespace

// Overwrites the union without releasing its old content, so it may run only on a value that owns
// nothing, as in the copy constructor.
void OleVariant::copyFrom(const OleVariant& other)
{
    m_vt = other.m_vt;
    m_length = other.m_length;
    switch (other.m_store) {
    case Store::String:
        m_string = new QString(*other.m_string);
        m_store = Store::String;
        break;
    case Store::Latin1:
    case Store::RowLatin1:
        // A copy may outlive the row: it owns its characters.
        m_chars = copyChars(other.m_store == Store::Latin1 ? other.m_chars : other.m_rowChars,
                            other.m_length);
        m_store = Store::Latin1;
        break;
    case Store::File:
        m_file = new FileText(*other.m_file);
        // The block copy duplicates the source pointer only; the new value needs a counted
        // reference of its own, because its destroy() will release one.
        m_file->source->addRef();
        m_store = Store::File;
        break;
    case Store::Inline:
        m_bits = other.m_bits;
        m_store = Store::Inline;
        break;
    }
}

OleVariant::OleVariant(const OleVariant& other)
{
    copyFrom(other);
}

OleVariant& OleVariant::operator=(const OleVariant& other)
{
    if (this == &other)
        return *this;
    // Two QString texts already agree in type, tag and unused length, so assigning the text is
    // enough and the existing QString object is reused.
    if (holdsString() && other.holdsString()) {
        *m_string = *other.m_string;
        return *this;
    }
    // Copied first: `other` may live in something this value keeps alive.
    OleVariant copy(other);
    destroy();
    moveFrom(std::move(copy));
    return *this;
}

OleVariant& OleVariant::operator=(OleVariant&& other) noexcept
{
    // Without this test destroy() would wipe the value before it could be moved.
    if (this == &other)
        return *this;
    destroy();
    moveFrom(std::move(other));
    return *this;
}

void OleVariant::clear()
{
    destroy();
}

OleVariant OleVariant::fromByte(quint8 value)
{
    return fromRaw(VT_UI1, value);
}

OleVariant OleVariant::fromInt(qint32 value)
{
    // Going through quint32 zero-extends the bits: -1 is kept as 0xFFFFFFFF, not as 64 set bits.
    // Equality compares all 64 bits, so each maker of a VT_I4 has to follow the same form.
    return fromRaw(VT_I4, static_cast<quint32>(value));
}

OleVariant OleVariant::fromString(const QString& text)
{
    return fromString(QString(text));
}

OleVariant OleVariant::fromString(QString&& text)
{
    OleVariant v;
    v.m_vt = VT_BSTR;
    if (text.isEmpty()) {
        // An empty text needs no block at all.
        v.m_store = Store::Latin1;
        v.m_chars = nullptr;
        return v;
    }
    v.m_string = new QString(std::move(text));
    v.m_store = Store::String;
    return v;
}

OleVariant OleVariant::fromDate(const OleDateTime& date)
{
    return fromRaw(VT_DATE, doubleToBits(date.dayNumber()));
}

OleVariant OleVariant::fromFileText(TableFileSource* source, qint64 offset, quint32 bytes)
{
    OleVariant v;
    source->addRef();
    v.m_file = new FileText{source, offset};
    v.m_length = bytes;
    v.m_store = Store::File;
    v.m_vt = VT_BSTR;
    return v;
}

OleVariant OleVariant::fromUtf16(const char16_t* units, qsizetype length)
{
    // A single unit above 0xFF sends the whole text to a QString; otherwise the units are narrowed
    // one by one without loss, since Latin-1 codes equal the first 256 UTF-16 units.
    for (qsizetype i = 0; i < length; ++i) {
        if (units[i] > 0xFF)
            return fromString(QString(reinterpret_cast<const QChar*>(units), length));
    }
    OleVariant v;
    v.m_chars = length > 0 ? new char[static_cast<size_t>(length)] : nullptr;
    for (qsizetype i = 0; i < length; ++i)
        v.m_chars[i] = static_cast<char>(units[i]);
    v.m_length = static_cast<quint32>(length);
    v.m_store = Store::Latin1;
    v.m_vt = VT_BSTR;
    return v;
}

OleVariant OleVariant::fromRowText(quint64 offset, quint32 length)
{
    OleVariant v;
    // Until placeRowText() runs, the union holds an offset and not a pointer; that call adds the
    // block's address to it.
    v.m_bits = offset;
    v.m_length = length;
    v.m_store = Store::RowLatin1;
    v.m_vt = VT_BSTR;
    return v;
}

TableFileSource* OleVariant::fileSource() const
{
    return isFileText() ? m_file->source : nullptr;
}

qint64 OleVariant::fileOffset() const
{
    return isFileText() ? m_file->offset : 0;
}

bool OleVariant::isOwnLatin1Text(qsizetype maxLength) const
{
    // An empty text gives false here as well as in QString form. Row texts and file texts fail the
    // next test, as their characters are not the value's own.
    if (m_store == Store::Latin1)
        return m_length > 0 && m_length <= maxLength;
    if (m_store != Store::String || m_string->isEmpty() || m_string->size() > maxLength)
        return false;
    return std::all_of(m_string->cbegin(), m_string->cend(),
                       [](QChar c) { return c.unicode() <= 0xFF; });
}

qsizetype OleVariant::textLength() const
{
    switch (m_store) {
    case Store::String:
        return m_string->size();
    case Store::Latin1:
    case Store::RowLatin1:
        return m_length;
    case Store::File:
        // The length of a file text counts bytes, two to a UTF-16 unit: 10 bytes are 5 units.
        return m_length / 2;
    case Store::Inline:
        break;
    }
    return 0;
}

OleVariant OleVariant::fromRaw(VARTYPE vt, quint64 bits)
{
    // The union of a text holds a pointer or an offset, so raw bits must never be stored under
    // VT_BSTR.
    if (vt == VT_BSTR)
        return fromString(QString());
    OleVariant v;
    v.m_vt = vt;
    // Dropping the bits of VT_EMPTY keeps all empty values equal, since operator== compares the
    // bits.
    v.m_bits = vt == VT_EMPTY ? 0 : bits;
    return v;
}

double OleVariant::doubleValue() const
{
    if (m_vt == VT_DATE || m_vt == VT_R8)
        return bitsToDouble(m_bits);
    // Other types are converted; when toNumber() fails it leaves d alone and the result is 0.
    double d = 0;
    toNumber(&d);
    return d;
}

QString OleVariant::textValue() const
{
    switch (m_store) {
    case Store::String:
        return *m_string;
    case Store::Latin1:
    case Store::RowLatin1:
        return QString(latin1View());
    case Store::File:
        return m_file->source->readText(m_file->offset, m_length);
    case Store::Inline:
        break;
    }
    return QString();
}

// Reads the zero-extended bits by type. Signed types are first cut to their own width to get the
// sign back: a VT_I2 with bits 0xFFFF gives -1, where the bits alone would give 65535. On failure
// *out keeps its old value.
bool OleVariant::toNumber(double* out) const
{
    switch (m_vt) {
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
        *out = static_cast<double>(m_bits);
        return true;
    case VT_I1:
        *out = static_cast<qint8>(m_bits);
        return true;
    case VT_I2:
        *out = static_cast<qint16>(m_bits);
        return true;
    case VT_I4:
        *out = static_cast<qint32>(m_bits);
        return true;
    case VT_I8:
        *out = static_cast<double>(static_cast<qint64>(m_bits));
        return true;
    case VT_R4:
        *out = bitsToFloat(m_bits);
        return true;
    case VT_R8:
    case VT_DATE:
        *out = bitsToDouble(m_bits);
        return true;
    // Currency counts ten-thousandths, so 12500 gives 1.25.
    case VT_CY:
        *out = static_cast<double>(static_cast<qint64>(m_bits)) / 10000.0;
        return true;
    case VT_BOOL:
        *out = static_cast<qint16>(m_bits);
        return true;
    case VT_BSTR: {
        bool ok = false;
        // The text is read by the default locale's rules, so the same digits and separators can
        // succeed under one locale and fail under another.
        const double d = QLocale().toDouble(textValue().trimmed(), &ok);
        if (ok)
            *out = d;
        return ok;
    }
    default:
        return false;
    }
}

QString OleVariant::toText() const
{
    switch (m_vt) {
    case VT_BSTR:
        return textValue();
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
        return QString::number(m_bits);
    case VT_I1:
        return QString::number(static_cast<qint8>(m_bits));
    case VT_I2:
        return QString::number(static_cast<qint16>(m_bits));
    case VT_I4:
        return QString::number(static_cast<qint32>(m_bits));
    case VT_I8:
        return QString::number(static_cast<qint64>(m_bits));
    case VT_R4:
        return floatText(bitsToFloat(m_bits), 7);
    case VT_R8:
        return floatText(bitsToDouble(m_bits), 15);
    case VT_CY:
        return currencyText(static_cast<qint64>(m_bits));
    case VT_DATE:
        return VariantDateText(dateValue());
    case VT_BOOL:
        // Any nonzero 16-bit value counts as true, not only -1.
        return static_cast<qint16>(m_bits) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

// Texts are equal whatever their storage. The forms in memory are compared without making a
// QString, and the tests rely on latin1View() being null just for texts not kept at one byte a
// character.
bool OleVariant::operator==(const OleVariant& other) const
{
    if (m_vt != other.m_vt)
        return false;
    if (m_vt == VT_BSTR) {
        if (holdsString() && other.holdsString())
            return *m_string == *other.m_string;
        const QLatin1StringView mine = latin1View();
        const QLatin1StringView theirs = other.latin1View();
        if (!mine.isNull() && !theirs.isNull())
            return mine == theirs;
        if (!mine.isNull() && other.holdsString())
            return *other.m_string == mine;
        if (holdsString() && !theirs.isNull())
            return *m_string == theirs;
        // The same place in the same source means the same text, so nothing is read; any other
        // pairing with a file text has to load it below.
        if (isFileText() && other.isFileText() && m_file->source == other.m_file->source &&
            m_file->offset == other.m_file->offset && m_length == other.m_length)
            return true;
        return textValue() == other.textValue();
    }
    // Compared as numbers and not as bits: 0.0 equals -0.0, and a NaN differs even from itself.
    if (m_vt == VT_DATE || m_vt == VT_R8)
        return bitsToDouble(m_bits) == bitsToDouble(other.m_bits);
    return m_bits == other.m_bits;
}
