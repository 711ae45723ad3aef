#pragma once

#include "foundation/ArchiveClass.h"
#include "foundation/BulkMemory.h"
#include "foundation/CGenericData.h"

#include <memory>
#include <vector>

class ArchiveReader;
class ArchiveWriter;
class CGenericHeadings;

/// One table row: its cells in heading order, held inline. A row may hold
/// fewer cells than the table has headings; a missing cell reads as empty.
class CGenericDataRow final
{
public:
    /// The class record of rows in table files.
    static const ArchiveClass kClass;

    CGenericDataRow() = default;
    explicit CGenericDataRow(const CGenericHeadings& headings) { InitCells(headings); }
    /// A copy owns the texts of its cells; the text block stays with the row.
    CGenericDataRow(const CGenericDataRow& other) : m_cells(other.m_cells) {}
    CGenericDataRow& operator=(const CGenericDataRow& other)
    {
        if (this != &other) {
            m_cells = other.m_cells;
            m_texts.reset();
        }
        return *this;
    }
    CGenericDataRow(CGenericDataRow&&) noexcept = default;
    CGenericDataRow& operator=(CGenericDataRow&&) noexcept = default;
    ~CGenericDataRow() = default;

    // Rows read by a load sit in the load's bulk memory.
    static void* operator new(std::size_t bytes) { return BulkMemory::allocate(bytes); }
    static void operator delete(void* row) noexcept { BulkMemory::release(row); }

    int GetCount() const { return static_cast<int>(m_cells.size()); }
    /// The cell at an index; nullptr when the row has no such cell.
    const CGenericData* cellAt(int index) const
    {
        return index >= 0 && index < GetCount() ? &m_cells[static_cast<size_t>(index)] : nullptr;
    }
    /// The value at an index; an empty value when the row has no such cell.
    const OleVariant& cellValue(int index) const;
    /// A copy of the value at an index.
    OleVariant GetCell(int index) const { return cellValue(index); }
    /// Stores a value, first appending empty cells up to the index; false for
    /// a negative index.
    bool SetCell(int index, const OleVariant& value);
    bool SetCell(int index, OleVariant&& value);
    /// Room for `count` cells, so that cells added up to that many take no
    /// further allocation; nothing when the row has the room already.
    void ReserveCells(int count)
    {
        if (count > 0 && static_cast<size_t>(count) > m_cells.capacity())
            m_cells.reserve(static_cast<size_t>(count));
    }
    /// One empty cell per heading, for a row without cells.
    void InitCells(const CGenericHeadings& headings);
    void RemoveAll()
    {
        m_cells.clear();
        m_texts.reset();
    }

    /// Lays the row out as a load does: its cells in an array of their own
    /// size and its short Latin-1 texts in one block, taken from the
    /// BulkMemory scope when one is active. Nothing for a row that holds no
    /// such text in memory of its own. The bytes of memory the row let go
    /// (roughly: its old cell array and its texts), 0 when it did nothing.
    size_t CompactTexts();

    /// Loads the row form: DWORD cell count, then the cells as objects. A null
    /// object empties the row; an archive error is reported and ends the load,
    /// keeping the cells read so far.
    void Serialize(ArchiveReader& ar);
    void Serialize(ArchiveWriter& ar) const;

private:
    void readCells(ArchiveReader& ar);

    struct TextsRelease
    {
        void operator()(char* texts) const noexcept { BulkMemory::release(texts); }
    };

    std::vector<CGenericData, BulkAllocator<CGenericData>> m_cells;
    // The short Latin-1 texts of the cells as loaded, in one block: one
    // block per row instead of one per text.
    std::unique_ptr<char[], TextsRelease> m_texts;
};
