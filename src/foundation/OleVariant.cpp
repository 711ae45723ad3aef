#include "foundation/OleVariant.h"

#include "foundation/TableFileSource.h"
#include "foundation/VariantDateText.h"

#include <QLocale>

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
    const quint64 magnitude =
        negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    QString text = QString::number(magnitude / 10000);
    quint64 fraction = magnitude % 10000;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLocale().decimalPoint() + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace

OleVariant::~OleVariant()
{
    destroy();
}

void OleVariant::destroy() noexcept
{
    if (m_store == Store::File)
        m_file.source->release();
    else if (m_store == Store::Latin1)
        m_latin1.~QByteArray();
    else if (m_vt == VT_BSTR)
        m_text.~QString();
    m_store = Store::Inline;
    m_bits = 0;
    m_vt = VT_EMPTY;
}

void OleVariant::copyFrom(const OleVariant& other)
{
    if (other.m_store == Store::File) {
        m_file = other.m_file;
        m_file.source->addRef();
    } else if (other.m_store == Store::Latin1) {
        new (&m_latin1) QByteArray(other.m_latin1);
    } else if (other.m_vt == VT_BSTR) {
        new (&m_text) QString(other.m_text);
    } else {
        m_bits = other.m_bits;
    }
    m_vt = other.m_vt;
    m_store = other.m_store;
}

void OleVariant::moveFrom(OleVariant&& other) noexcept
{
    m_vt = other.m_vt;
    m_store = other.m_store;
    if (other.m_store == Store::File) {
        m_file = other.m_file; // the reference moves
        other.m_store = Store::Inline;
        other.m_bits = 0;
        other.m_vt = VT_EMPTY;
    } else if (other.m_store == Store::Latin1) {
        new (&m_latin1) QByteArray(std::move(other.m_latin1));
    } else if (other.m_vt == VT_BSTR) {
        new (&m_text) QString(std::move(other.m_text));
    } else {
        m_bits = other.m_bits;
    }
}

OleVariant::OleVariant(const OleVariant& other)
{
    copyFrom(other);
}

OleVariant::OleVariant(OleVariant&& other) noexcept
{
    moveFrom(std::move(other));
}

OleVariant& OleVariant::operator=(const OleVariant& other)
{
    if (this == &other)
        return *this;
    if (holdsString() && other.holdsString()) {
        m_text = other.m_text;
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
    if (this == &other)
        return *this;
    if (holdsString() && other.holdsString()) {
        m_text.swap(other.m_text);
        return *this;
    }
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
    return fromRaw(VT_I4, static_cast<quint32>(value));
}

OleVariant OleVariant::fromString(const QString& text)
{
    return fromString(QString(text));
}

OleVariant OleVariant::fromString(QString&& text)
{
    OleVariant v;
    new (&v.m_text) QString(std::move(text));
    v.m_vt = VT_BSTR;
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
    v.m_file = {source, offset, bytes};
    v.m_store = Store::File;
    v.m_vt = VT_BSTR;
    return v;
}

OleVariant OleVariant::fromUtf16(const char16_t* units, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        if (units[i] > 0xFF)
            return fromString(QString(reinterpret_cast<const QChar*>(units), length));
    }
    OleVariant v;
    new (&v.m_latin1) QByteArray(length, Qt::Uninitialized);
    char* out = v.m_latin1.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = static_cast<char>(units[i]);
    v.m_store = Store::Latin1;
    v.m_vt = VT_BSTR;
    return v;
}

OleVariant OleVariant::fromRaw(VARTYPE vt, quint64 bits)
{
    if (vt == VT_BSTR)
        return fromString(QString());
    OleVariant v;
    v.m_vt = vt;
    v.m_bits = vt == VT_EMPTY ? 0 : bits;
    return v;
}

double OleVariant::doubleValue() const
{
    if (m_vt == VT_DATE || m_vt == VT_R8)
        return bitsToDouble(m_bits);
    double d = 0;
    toNumber(&d);
    return d;
}

QString OleVariant::textValue() const
{
    if (m_store == Store::File)
        return m_file.source->readText(m_file.offset, m_file.bytes);
    if (m_store == Store::Latin1)
        return QString::fromLatin1(m_latin1);
    return m_vt == VT_BSTR ? m_text : QString();
}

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
    case VT_CY:
        *out = static_cast<double>(static_cast<qint64>(m_bits)) / 10000.0;
        return true;
    case VT_BOOL:
        *out = static_cast<qint16>(m_bits);
        return true;
    case VT_BSTR: {
        bool ok = false;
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
        return static_cast<qint16>(m_bits) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

bool OleVariant::operator==(const OleVariant& other) const
{
    if (m_vt != other.m_vt)
        return false;
    if (m_vt == VT_BSTR) {
        if (holdsString() && other.holdsString())
            return m_text == other.m_text;
        if (m_store == Store::Latin1 && other.m_store == Store::Latin1)
            return m_latin1 == other.m_latin1;
        if (m_store == Store::Latin1 && other.holdsString())
            return other.m_text == QLatin1StringView(m_latin1);
        if (holdsString() && other.m_store == Store::Latin1)
            return m_text == QLatin1StringView(other.m_latin1);
        if (isFileText() && other.isFileText() && m_file.source == other.m_file.source &&
            m_file.offset == other.m_file.offset && m_file.bytes == other.m_file.bytes)
            return true;
        return textValue() == other.textValue();
    }
    if (m_vt == VT_DATE || m_vt == VT_R8)
        return bitsToDouble(m_bits) == bitsToDouble(other.m_bits);
    return m_bits == other.m_bits;
}
