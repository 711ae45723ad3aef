#pragma once

#include "foundation/CGenericDataRow.h"
#include "foundation/CGenericHeadings.h"
#include "foundation/CSortableObArray.h"
#include "foundation/OleVariant.h"

#include <QString>

#include <utility>
#include <vector>

class ArchiveReader;
class ArchiveWriter;

/// The outcome of loading a table file. Converts to true only when the file
/// was read. `Failed` means an archive or file error that the loading levels
/// do not contain (in the headings, say) ended the load; `error` holds its
/// message for the caller to show, and the table keeps what was read.
struct TableLoadResult
{
    enum class Status
    {
        Loaded,
        NotOpened,
        Failed
    };
    Status status = Status::Loaded;
    QString error;
    explicit operator bool() const { return status == Status::Loaded; }
};

/// A table of rows of variant cells, addressed by row index and column
/// name. Columns come into being the first time a value is stored under a
/// new name; names match without regard to letter case.
///
/// Loops over many rows resolve a column once with FindHeading and use the
/// index-based accessors; the name-based ones look the name up each time.
class CGenericTableData : public CSortableObArray<CGenericDataRow>
{
public:
    CGenericTableData() = default;
    ~CGenericTableData() override = default;
    CGenericTableData(const CGenericTableData&) = delete;
    CGenericTableData& operator=(const CGenericTableData&) = delete;

    int GetRowCount() const { return static_cast<int>(m_items.size()); }
    /// Appends a row with one empty cell per heading.
    CGenericDataRow& AddRow();
    const CGenericDataRow& row(int index) const { return *m_items[static_cast<size_t>(index)]; }
    /// The row to change: it counts as changed.
    CGenericDataRow& row(int index)
    {
        itemsChanged();
        return *m_items[static_cast<size_t>(index)];
    }

    /// False when the name exists in any letter case.
    bool AddHeading(const QString& name, VARTYPE type);
    /// False when the old name is absent; the new name is not checked.
    bool RenameHeading(const QString& oldName, const QString& newName);
    /// The name of a column; "" when out of range.
    QString GetHeading(int index) const;
    int GetHeadingCount() const { return m_headings.GetSize(); }
    /// The column of a name; -1 when absent.
    int FindHeading(QStringView name) const { return m_headings.Find(name); }
    const CGenericHeadings& headings() const { return m_headings; }

    /// Stores a value, adding the column when new and a row when the index
    /// equals the row count. False for any other row outside the table (the
    /// new column stays).
    bool SetValue(int row, const QString& heading, const OleVariant& value);
    bool SetByte(int row, const QString& heading, quint8 value);
    bool SetInt(int row, const QString& heading, qint32 value);
    bool SetString(int row, const QString& heading, const QString& value);
    bool SetDate(int row, const QString& heading, const OleDateTime& value);
    /// Stores into a known column; false for a row or column outside the table.
    bool SetValueAt(int row, int column, const OleVariant& value);
    bool SetValueAt(int row, int column, OleVariant&& value);

    /// A copy of a cell; empty when the row, column or cell does not exist.
    OleVariant GetValue(int row, QStringView heading) const;
    /// A cell as text (numbers as digits, dates in the locale); "" when empty.
    QString GetString(int row, QStringView heading) const;
    const OleVariant& GetValueAt(int row, int column) const;
    QString GetStringAt(int row, int column) const;

    /// The first row whose cell equals the value in type and value; -1 when
    /// none, the column is absent or the value is empty.
    int FindRow(QStringView heading, const OleVariant& value) const;
    int FindRowByString(QStringView heading, const QString& value) const;

    /// Deletes a row and closes the gap; false when out of range.
    virtual bool RemoveRow(int row);
    /// Removes the listed rows, highest index first; the number removed.
    int RemoveRows(std::vector<unsigned int> rows);
    /// Deletes every row, and with the flag every heading too.
    void RemoveAll(bool withHeadings);
    /// A hook after the table changed as a whole.
    virtual void OnTableChanged(int hint);

    /// Sorts the rows by a column. With the flag set numbers run descending,
    /// texts and dates ascending, empty cells last; clear, the opposite.
    void SortByColumn(QStringView heading, bool flag);
    /// The order SortByColumn would put the rows in, as row indexes from
    /// first to last, without moving them.
    std::vector<quint32> SortOrderByColumn(QStringView heading, bool flag) const;

    /// Puts the rows as tab-separated lines on the clipboard, one cell per
    /// item of the template ("#" is the row number); the number of cells.
    int CopyAllToClipboard(const QString& columnTemplate) const;
    int CopyRowsToClipboard(const QString& columnTemplate,
                            const std::vector<unsigned int>& rows) const;
    /// The web address of a row from its first non-empty address column;
    /// false when there is none of four characters or more.
    bool GetRowUrl(int row, QString& url) const;

    /// Writes the table to a file, replacing the old file only once the new
    /// one is complete; false when it could not be written, and the table
    /// then unchanged. Once it is written, the table holds its rows as a
    /// load of the new file would: long texts are read from that file,
    /// whether they were copied from the loaded file or held in memory, and
    /// short ones are kept compact; the memory let go goes back to the
    /// system.
    bool SaveToFile(const QString& path);
    /// Reads the table from a file and remembers the path. Texts over 1 KB
    /// stay in the file, which is kept open, and are read when asked for.
    TableLoadResult LoadFromFile(const QString& path);
    const QString& filePath() const { return m_strFilePath; }
    void SetFilePath(const QString& path) { m_strFilePath = path; }

    /// Loads the table form: headings, DWORD row count, rows as objects.
    /// Errors in the headings reach the caller; errors in the rows are
    /// reported and contained, keeping the rows read so far.
    virtual void Serialize(ArchiveReader& ar);
    virtual void Serialize(ArchiveWriter& ar);

private:
    void layOutAsLoadedFrom(const QString& path, qint64 written,
                            const std::vector<std::pair<const void*, qint64>>& longTexts);
    /// Stores into a cell of a row in the table; a row that grows takes room
    /// for every column at once.
    bool storeCell(int row, int column, OleVariant&& value);
    int copyRows(const QString& columnTemplate, const std::vector<unsigned int>* rows) const;
    bool rowInRange(int row) const { return row >= 0 && row < GetRowCount(); }

    CGenericHeadings m_headings;
    QString m_strFilePath;
};
