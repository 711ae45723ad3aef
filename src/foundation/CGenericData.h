#pragma once

#include "foundation/ArchiveClass.h"
#include "foundation/OleVariant.h"

class ArchiveReader;
class ArchiveWriter;

/// One table cell: a variant value, stored inline in its row.
class CGenericData final
{
public:
    /// The class record of cells in table files.
    static const ArchiveClass kClass;
    /// Texts longer than this many bytes (raw replies, mostly) stay in the
    /// loaded file until asked for; shorter ones are read at once.
    static constexpr quint32 kLongTextBytes = 1024;

    CGenericData() = default;
    explicit CGenericData(OleVariant value) : m_value(std::move(value)) {}

    const OleVariant& value() const { return m_value; }
    void SetValue(const OleVariant& value) { m_value = value; }
    void SetValue(OleVariant&& value) { m_value = std::move(value); }
    /// Points a text of its row's block at the block, once the row has it.
    void placeRowText(const char* block) { m_value.placeRowText(block); }

    /// Compares this cell with another value read as this cell's type. An
    /// empty value sorts before any other. Numbers give the sign of
    /// this - other, dates and texts the sign of other - this (texts code
    /// unit by code unit with `ordinal`, else without regard to case); any
    /// other type gives 0.
    int Compare(const OleVariant& other, bool ordinal) const;

    /// Loads the cell's form: WORD type, then the value. An archive error is
    /// reported and contained; the cell is then empty.
    void Serialize(ArchiveReader& ar);
    void Serialize(ArchiveWriter& ar) const;
    /// A cell read as Serialize reads it, made in one step.
    static CGenericData Read(ArchiveReader& ar);

    /// Reads one variant in the cell form; throws ArchiveException.
    static OleVariant ReadVariant(ArchiveReader& ar);
    static void WriteVariant(ArchiveWriter& ar, const OleVariant& value);

private:
    static void writeFileText(ArchiveWriter& ar, const OleVariant& value);
    /// The byte count of a text held in memory, its bytes to follow.
    static void writeTextBytes(ArchiveWriter& ar, const OleVariant& value, quint32 bytes);

    OleVariant m_value;
};
