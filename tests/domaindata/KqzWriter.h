#pragma once

// A writer of legacy record files (".kqz") for tests only: the program reads
// this format but never writes it. It spells the bytes out field by field.

#include "foundation/TableTestSupport.h"
#include "platform/Windows1252Codec.h"

#include <QStringList>

#include <array>
#include <optional>

/// One date as stored: a 32-bit status and the day number.
struct KqzDate
{
    quint32 status = 2; // null
    double day = 0;
    static KqzDate valid(const OleDateTime& date) { return {0, date.dayNumber()}; }
};

struct KqzRecord
{
    std::array<QString, 10> texts;
    std::array<KqzDate, 6> dates;
    std::array<QString, 8> nameServersAndNotes;
    QString registrarWhois;
    std::array<quint32, 4> values{};
    std::array<std::array<QString, 11>, 4> contacts;
    QStringList categories;
    /// A category count written in place of the real one, with no names.
    std::optional<quint32> categoryCount;
    /// Single-byte (Windows-1252) texts instead of UTF-16 ones.
    bool singleByte = false;
};

class KqzWriter
{
public:
    explicit KqzWriter(quint32 count) { m_bytes.dw(count); }

    KqzWriter& record(const KqzRecord& r, const char* className = "CDomainData",
                      quint16 schema = 1)
    {
        if (m_classWritten)
            m_bytes.w(0x8001);
        else
            m_bytes.newClass(className, schema);
        m_classWritten = true;
        for (const QString& t : r.texts)
            text(t, r.singleByte);
        for (const KqzDate& d : r.dates)
            m_bytes.dw(d.status).f64(d.day);
        for (const QString& t : r.nameServersAndNotes)
            text(t, r.singleByte);
        text(r.registrarWhois, r.singleByte);
        for (quint32 v : r.values)
            m_bytes.dw(v);
        for (const auto& contact : r.contacts)
            for (const QString& t : contact)
                text(t, r.singleByte);
        if (r.categoryCount) {
            m_bytes.dw(*r.categoryCount);
        } else {
            m_bytes.dw(static_cast<quint32>(r.categories.size()));
            for (const QString& t : r.categories)
                text(t, r.singleByte);
        }
        return *this;
    }
    KqzWriter& tag(quint16 word)
    {
        m_bytes.w(word);
        return *this;
    }

    QByteArray bytes() const { return m_bytes.data(); }

private:
    void text(const QString& t, bool singleByte)
    {
        if (!singleByte) {
            m_bytes.str(t);
            return;
        }
        const QByteArray raw = Windows1252Codec::encode(t);
        if (raw.size() < 0xFF)
            m_bytes.b(static_cast<quint8>(raw.size()));
        else
            m_bytes.b(0xFF).w(static_cast<quint16>(raw.size()));
        m_bytes.raw(raw);
    }

    Bytes m_bytes;
    bool m_classWritten = false;
};
