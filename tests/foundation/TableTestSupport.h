/*
 * Takes tables through the archive classes in memory and reports what came out. Bytes builds an
 * input by chained calls, loadBytes reads it into a table and returns the messages shown and the
 * error that escaped, and saveBytes gives back what a table writes, which can be fed to loadBytes
 * again for a round trip. expectSameTable then compares two tables row by row through
 * expectSameRow.
 */
#pragma once

// Helpers shared by the table tests: a byte builder that spells the file
// format out by hand, loading and saving tables through memory buffers, and
// a deep comparison of two tables.

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/CGenericTableData.h"
#include "support/TestFakes.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

// GoogleTest finds this by the type of the argument and uses it in failure messages, which then
// show readable text. It has to stay in the global namespace, where QString lives.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << ']';
}

/// Little-endian bytes written one field at a time.
class Bytes
{
public:
    // Like the other writers it returns the object itself, so that a record can be written as one
    // chain in file order.
    Bytes& b(quint8 v)
    {
        m_data.append(static_cast<char>(v));
        return *this;
    }
    Bytes& w(quint16 v)
    {
        uchar x[2];
        // Fixes the byte order whatever the host uses: 0x1234 is appended as 34 12.
        qToLittleEndian(v, x);
        m_data.append(reinterpret_cast<const char*>(x), 2);
        return *this;
    }
    Bytes& dw(quint32 v)
    {
        uchar x[4];
        qToLittleEndian(v, x);
        m_data.append(reinterpret_cast<const char*>(x), 4);
        return *this;
    }
    Bytes& f64(double d)
    {
        quint64 bits;
        // Copies the bit pattern of the double; a cast would convert the value to an integer.
        std::memcpy(&bits, &d, 8);
        uchar x[8];
        qToLittleEndian(bits, x);
        m_data.append(reinterpret_cast<const char*>(x), 8);
        return *this;
    }
    Bytes& raw(const QByteArray& bytes)
    {
        m_data.append(bytes);
        return *this;
    }
    // fromHex skips characters that are not hex digits, so the text may contain spaces.
    Bytes& hex(const char* hexText) { return raw(QByteArray::fromHex(hexText)); }
    Bytes& utf16(const QString& s)
    {
        // Writes code units, so a surrogate pair goes out as two words.
        for (QChar c : s)
            w(c.unicode());
        return *this;
    }
    /// A text with the UTF-16 tag and the shortest length form.
    Bytes& str(const QString& s)
    {
        // The length follows the tag in one of three forms: 3 as 03, 300 as FF 2C 01, 70000 as FF
        // FF FF 70 11 01 00. 0xFF cannot be a one-byte length because it announces the longer
        // forms, and 0xFFFE cannot be a word length because FF FE FF is the tag itself.
        b(0xFF).w(0xFFFE);
        const auto n = static_cast<quint32>(s.size());
        if (n < 0xFF)
            b(static_cast<quint8>(n));
        else if (n < 0xFFFE)
            b(0xFF).w(static_cast<quint16>(n));
        else
            b(0xFF).w(0xFFFF).dw(n);
        return utf16(s);
    }
    /// A class record: new-class tag, schema, name length, name.
    Bytes& newClass(const char* name, quint16 schema = 1)
    {
        // The name goes out without a closing zero; its length stands in front. "ab" gives FF FF
        // 01 00 02 00 61 62.
        w(0xFFFF).w(schema).w(static_cast<quint16>(std::strlen(name)));
        return raw(QByteArray(name));
    }
    Bytes& bstrCell(const QString& s)
    {
        // The length counts bytes, not characters: "ab" is written with length 4.
        return w(8).dw(static_cast<quint32>(s.size() * 2)).utf16(s);
    }

    const QByteArray& data() const { return m_data; }
    // Lets a finished chain be passed straight to a function that takes a QByteArray, such as
    // loadBytes.
    operator QByteArray() const { return m_data; }

private:
    QByteArray m_data;
};

/// What loading bytes into a table showed and let escape.
struct LoadOutcome
{
    QStringList messages;
    QString escaped; // the message of an error that reached the caller
};

template <typename Table>
LoadOutcome loadBytes(Table& table, const QByteArray& bytes,
                      const QString& fileName = QStringLiteral("t.bin"))
{
    // Has to live until the messages are copied out below, since they are collected in its
    // prompter.
    ScopedUiFakes fakes;
    LoadOutcome outcome;
    QBuffer buffer;
    // Comes before open(), because QBuffer ignores setData while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        ArchiveReader ar(buffer, fileName);
        table.Serialize(ar);
    } catch (const ArchiveException& e) {
        outcome.escaped = e.message();
    }
    for (const auto& shown : fakes.prompter.messages)
        outcome.messages << shown.text;
    return outcome;
}

template <typename Table> QByteArray saveBytes(Table& table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ArchiveWriter ar(buffer, QStringLiteral("t.bin"));
    table.Serialize(ar);
    // Flushed before the buffer is read, so that nothing the writer still holds is lacking from
    // the result.
    ar.flush();
    return buffer.data();
}

inline void expectSameRow(const CGenericDataRow& a, const CGenericDataRow& b)
{
    // A fatal failure leaves this function only, which keeps the loop from reading cells that one
    // row lacks; expectSameTable goes on with the next row.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int c = 0; c < a.GetCount(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(a.cellValue(c).vt(), b.cellValue(c).vt());
        EXPECT_TRUE(a.cellValue(c) == b.cellValue(c));
    }
}

inline void expectSameTable(const CGenericTableData& a, const CGenericTableData& b)
{
    EXPECT_EQ(a.headings().names(), b.headings().names());
    ASSERT_EQ(a.GetRowCount(), b.GetRowCount());
    for (int r = 0; r < a.GetRowCount(); ++r) {
        SCOPED_TRACE(r);
        expectSameRow(a.row(r), b.row(r));
    }
}

inline QByteArray readFixture(const char* name)
{
    QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/tables/") + QLatin1String(name));
    // A file that cannot be opened gives an empty array without a test failure, just as an empty
    // file does.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
