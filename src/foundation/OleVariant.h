#pragma once

#include "platform/OleDateTime.h"

#include <QByteArray>
#include <QString>

#include <QtGlobal>

class TableFileSource;

/// The type code of a variant value, with the numbers of the archive format.
using VARTYPE = quint16;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_CY = 6;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_I1 = 16;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI2 = 18;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_I8 = 20;
constexpr VARTYPE VT_UI8 = 21;
constexpr VARTYPE VT_ARRAY = 0x2000;
constexpr VARTYPE VT_BYREF = 0x4000;

/// A variant value of a table cell, 16 bytes: numbers and dates inline, a
/// text by one pointer.
///
/// A long text loaded from a table file may stay in the file: the value then
/// points at the open file and the position, and textValue() reads it when
/// asked. A short loaded text of Latin-1 characters only is kept at one byte
/// a character, in the text block of its row while it is loaded (a copy owns
/// its own characters). All are VT_BSTR like any other text.
///
/// The types in use are VT_EMPTY, VT_UI1, VT_I4, VT_BSTR and VT_DATE. Any
/// other type read from a file is kept as its raw value bits (at most eight
/// bytes, little-endian, zero-extended) so that it is written back unchanged.
class OleVariant final
{
public:
    OleVariant() noexcept : m_bits(0) {}
    // Inline: a load makes and moves millions of values.
    ~OleVariant()
    {
        if (m_store != Store::Inline && m_store != Store::RowLatin1)
            destroy();
    }
    OleVariant(const OleVariant& other);
    OleVariant(OleVariant&& other) noexcept { moveFrom(std::move(other)); }
    OleVariant& operator=(const OleVariant& other);
    OleVariant& operator=(OleVariant&& other) noexcept;

    static OleVariant fromByte(quint8 value);
    static OleVariant fromInt(qint32 value);
    static OleVariant fromString(const QString& text);
    static OleVariant fromString(QString&& text);
    static OleVariant fromDate(const OleDateTime& date);
    /// A value of any type from its raw bits; a VT_BSTR made this way is empty.
    static OleVariant fromRaw(VARTYPE vt, quint64 bits);
    /// A text of `bytes` UTF-16 bytes left at `offset` in an open table file.
    static OleVariant fromFileText(TableFileSource* source, qint64 offset, quint32 bytes);
    /// A text of `length` UTF-16 code units as loaded, kept at one byte a
    /// character when every one is Latin-1.
    static OleVariant fromUtf16(const char16_t* units, qsizetype length);
    /// A text of `length` Latin-1 characters at `offset` in the text block
    /// of the row being loaded. It must not be read before placeRowText()
    /// gave it the block, which must outlive it: only the row that owns the
    /// block holds such a value (a copy owns its characters; a move, which
    /// only the row's own cells make, keeps pointing into the block).
    static OleVariant fromRowText(quint64 offset, quint32 length);
    bool isRowText() const { return m_store == Store::RowLatin1; }
    /// Whether this is a text of at most `maxLength` characters, all of them
    /// Latin-1, that holds its characters in memory of its own.
    bool isOwnLatin1Text(qsizetype maxLength) const;
    void placeRowText(const char* block)
    {
        if (isRowText())
            m_rowChars = block + m_bits;
    }

    VARTYPE vt() const { return m_vt; }
    bool isEmpty() const { return m_vt == VT_EMPTY; }
    /// Back to VT_EMPTY.
    void clear();

    quint8 byteValue() const { return static_cast<quint8>(m_vt == VT_BSTR ? 0 : m_bits); }
    qint32 intValue() const { return static_cast<qint32>(m_vt == VT_BSTR ? 0 : m_bits); }
    /// The day number of a VT_DATE, the value of a VT_R8.
    double doubleValue() const;
    OleDateTime dateValue() const { return OleDateTime(doubleValue()); }
    /// The raw value bits of a non-text value.
    quint64 rawBits() const { return m_vt == VT_BSTR ? 0 : m_bits; }
    /// The text of a VT_BSTR; empty for every other type. A text left in its
    /// file is read now (empty when the file was changed underneath).
    QString textValue() const;

    /// The characters of a text kept at one byte a character; a null view
    /// for any other value.
    QLatin1StringView latin1View() const
    {
        if (m_store == Store::Latin1)
            return m_chars ? QLatin1StringView(m_chars, qsizetype(m_length))
                           : QLatin1StringView("");
        if (m_store == Store::RowLatin1)
            return QLatin1StringView(m_rowChars, qsizetype(m_length));
        return QLatin1StringView();
    }

    /// Whether this is a text left in its table file, and where it is.
    bool isFileText() const { return m_store == Store::File; }
    TableFileSource* fileSource() const;
    qint64 fileOffset() const;
    quint32 fileBytes() const { return isFileText() ? m_length : 0; }
    /// The length of a text in UTF-16 code units, a text left in its file
    /// included without reading it; 0 for any other value.
    qsizetype textLength() const;

    /// The value as a number, for comparisons across types; false when the
    /// value has no numeric reading.
    bool toNumber(double* out) const;
    /// The value converted to text as the platform's variant conversion does:
    /// digits for numbers, the locale's date text for dates, "" for empty.
    /// A value that has no text form (an error code, an array) gives "".
    QString toText() const;

    /// Exact equality: same type and same value, texts code unit by code unit.
    bool operator==(const OleVariant& other) const;
    bool operator!=(const OleVariant& other) const { return !(*this == other); }

private:
    struct FileText
    {
        TableFileSource* source; // one counted reference
        qint64 offset;

        // Those of a load sit in the load's bulk memory.
        static void* operator new(std::size_t bytes);
        static void operator delete(void* text) noexcept;
    };

    void destroy() noexcept;
    void copyFrom(const OleVariant& other);
    // Inline: a load makes and moves millions of values.
    void moveFrom(OleVariant&& other) noexcept
    {
        m_bits = other.m_bits; // the pointer, whichever it is, moves
        m_length = other.m_length;
        m_vt = other.m_vt;
        m_store = other.m_store;
        other.m_store = Store::Inline;
        other.m_bits = 0;
        other.m_length = 0;
        other.m_vt = VT_EMPTY;
    }
    // Where the value is: the bits (by the type), or for a text a QString of
    // its own, Latin-1 characters of its own or in its row's block, or the
    // file.
    enum class Store : quint8
    {
        Inline,
        String,
        Latin1,
        RowLatin1,
        File
    };

    bool holdsString() const { return m_store == Store::String; }

    union {
        quint64 m_bits;
        QString* m_string;      // Store::String, owned
        char* m_chars;          // Store::Latin1, owned; nullptr when empty
        const char* m_rowChars; // Store::RowLatin1, owned by the row
        FileText* m_file;       // Store::File, owned
    };
    quint32 m_length = 0; // characters of a Latin-1 text, bytes of a file text
    VARTYPE m_vt = VT_EMPTY;
    Store m_store = Store::Inline;
};
