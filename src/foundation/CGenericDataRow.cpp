/*
 * Holds a row's cells with the shared block behind their short texts, and moves both to and from
 * the archive. Both ways of building a block, loading and CompactTexts, fill it completely before
 * placeRowText points the cells at it. While a row loads, its texts gather in a buffer borrowed
 * from the reader. Cells are cleared or replaced before their old block is dropped, since they may
 * still view it.
 */
#include "foundation/CGenericDataRow.h"

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/CGenericHeadings.h"

#include <algorithm>
#include <cstring>

const ArchiveClass CGenericDataRow::kClass = {"CGenericDataRow", 1};

namespace {

const OleVariant& emptyValue()
{
    // One lasting object, because cellValue hands out a reference that must outlive the call.
    static const OleVariant empty;
    return empty;
}

// A cell takes at least its object tag and its type word.
constexpr qint64 kMinCellBytes = 4;

} // namespace

const OleVariant& CGenericDataRow::cellValue(int index) const
{
    const CGenericData* cell = cellAt(index);
    return cell ? cell->value() : emptyValue();
}

bool CGenericDataRow::SetCell(int index, const OleVariant& value)
{
    // The copy is made first: the value may be a cell of this row, which growing could move.
    return SetCell(index, OleVariant(value));
}

bool CGenericDataRow::SetCell(int index, OleVariant&& value)
{
    if (index < 0)
        return false;
    // Index 5 in a row of 3 cells grows it to 6, leaving cells 3 and 4 empty. Growing may move the
    // cells, so references from cellAt do not survive it.
    if (index >= GetCount())
        m_cells.resize(static_cast<size_t>(index) + 1);
    m_cells[static_cast<size_t>(index)].SetValue(std::move(value));
    return true;
}

void CGenericDataRow::InitCells(const CGenericHeadings& headings)
{
    if (m_cells.empty())
        m_cells.resize(static_cast<size_t>(headings.GetSize()));
}

size_t CGenericDataRow::CompactTexts()
{
    // As long as a load keeps in the row: longer texts stay in the file.
    constexpr qsizetype kShortText = CGenericData::kLongTextBytes / 2;
    size_t blockBytes = 0;
    bool ownTexts = false;
    // Texts already in the old block count towards the size too, because that block is replaced,
    // but they alone give no reason to rebuild.
    for (const CGenericData& cell : m_cells) {
        const OleVariant& value = cell.value();
        const bool own = value.isOwnLatin1Text(kShortText);
        ownTexts = ownTexts || own;
        if (own || value.isRowText())
            blockBytes += static_cast<size_t>(value.textLength());
    }
    if (!ownTexts)
        return 0;
    // At least one byte, so that the block exists even when the texts are all empty.
    std::unique_ptr<char[], TextsRelease> block(
        static_cast<char*>(BulkMemory::allocate(std::max<size_t>(blockBytes, 1))));
    decltype(m_cells) cells;
    cells.reserve(m_cells.size());
    // The old cell array and the texts' own memory (a QString holds two
    // bytes a character).
    size_t letGo = m_cells.capacity() * sizeof(CGenericData);
    size_t used = 0;
    for (CGenericData& cell : m_cells) {
        const OleVariant& value = cell.value();
        if (!value.isRowText() && !value.isOwnLatin1Text(kShortText)) {
            cells.push_back(std::move(cell));
            continue;
        }
        const auto length = static_cast<size_t>(value.textLength());
        if (!value.isRowText())
            letGo += value.latin1View().isNull() ? 2 * length : length;
        if (const QLatin1StringView latin1 = value.latin1View(); !latin1.isNull()) {
            std::memcpy(block.get() + used, latin1.data(), length);
        } else {
            const QString text = value.textValue();
            for (size_t i = 0; i < length; ++i)
                block[used + i] = static_cast<char>(text[static_cast<qsizetype>(i)].unicode());
        }
        // The cell records its offset for now: texts of 3 and 5 characters get offsets 0 and 3.
        cells.emplace_back(OleVariant::fromRowText(used, static_cast<quint32>(length)));
        used += length;
    }
    // The old block must last until here, as the loop copied row texts out of it.
    m_cells = std::move(cells);
    m_texts = std::move(block);
    for (CGenericData& cell : m_cells)
        cell.placeRowText(m_texts.get());
    return letGo;
}

void CGenericDataRow::Serialize(ArchiveReader& ar)
{
    m_cells.clear();
    m_texts.reset();
    ArchiveReader::RowTexts& texts = ar.spareRowTexts();
    // Whatever ends the reading, even a device error, the texts read so far
    // get their block and the reader forgets the local gathering place.
    struct PlaceTexts
    {
        CGenericDataRow& row;
        ArchiveReader& ar;
        ArchiveReader::RowTexts& texts;
        ~PlaceTexts()
        {
            ar.setRowTexts(nullptr);
            if (!texts.empty()) {
                row.m_texts.reset(static_cast<char*>(BulkMemory::allocate(texts.size())));
                std::memcpy(row.m_texts.get(), texts.data(), texts.size());
            }
            for (CGenericData& cell : row.m_cells)
                cell.placeRowText(row.m_texts.get());
        }
    } place{*this, ar, texts};
    // Set only once `place` exists, so that its destructor detaches the buffer however the reading
    // ends.
    ar.setRowTexts(&texts);
    readCells(ar);
}

void CGenericDataRow::readCells(ArchiveReader& ar)
{
    try {
        const quint32 count = ar.readDword();
        // The count comes from the file, so the bytes left cap the reservation: 40 bytes allow at
        // most 10 cells, whatever the count claims.
        m_cells.reserve(
            static_cast<size_t>(std::min<qint64>(count, ar.bytesLeft() / kMinCellBytes)));
        for (quint32 i = 0; i < count; ++i) {
            if (!ar.readObjectHeader(CGenericData::kClass)) {
                m_cells.clear();
                return;
            }
            m_cells.push_back(CGenericData::Read(ar));
        }
    } catch (const ArchiveException& e) {
        // Other exceptions pass to the caller, after PlaceTexts has run.
        ReportArchiveError(e);
    }
}

void CGenericDataRow::Serialize(ArchiveWriter& ar) const
{
    ar.writeDword(static_cast<quint32>(m_cells.size()));
    for (const CGenericData& cell : m_cells) {
        ar.writeObjectHeader(CGenericData::kClass);
        cell.Serialize(ar);
    }
}
