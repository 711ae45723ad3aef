#include "foundation/CGenericTableData.h"
#include "foundation/CommitWholeSave.h"

#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/BulkMemory.h"
#include "foundation/StringListUtils.h"
#include "foundation/TableFileSource.h"
#include "foundation/TableSorting.h"
#include "platform/Clipboard.h"
#include "platform/ReleaseFreeHeap.h"
#include "platform/UiServices.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

namespace {

// Columns that may hold a row's web address, in the order they are tried.
const char* const kRowUrlColumns[] = {"Full URL", "URL",  "Display URL", "Host Name", "Domain Name",
                                      "Domain",   "Site", "Host",        "IP",        "IP Address"};

// A row takes at least its object tag and its cell count.
constexpr qint64 kMinRowBytes = 6;

// A save that lays a table out again gives the memory its rows let go back
// to the system each time they have let go of this much, and once more at
// the end when they let go of kLeastRelease or more. Each giving back costs
// a system call per free stretch of the heap, so it is not done for a table
// that let go of little (a save of a table just opened) nor in small steps.
constexpr size_t kReleaseStep = size_t(256) << 20;
constexpr size_t kLeastRelease = size_t(4) << 20;

} // namespace

CGenericDataRow& CGenericTableData::AddRow()
{
    itemsChanged();
    m_items.push_back(std::make_unique<CGenericDataRow>(m_headings));
    return *m_items.back();
}

bool CGenericTableData::AddHeading(const QString& name, VARTYPE type)
{
    if (m_headings.Find(name) >= 0)
        return false;
    m_headings.Add(name, type);
    return true;
}

bool CGenericTableData::RenameHeading(const QString& oldName, const QString& newName)
{
    const int index = m_headings.Find(oldName);
    if (index < 0)
        return false;
    m_headings.SetAt(index, newName);
    return true;
}

QString CGenericTableData::GetHeading(int index) const
{
    return index >= 0 && index < m_headings.GetSize() ? m_headings.GetAt(index) : QString();
}

bool CGenericTableData::SetValue(int row, const QString& heading, const OleVariant& value)
{
    int column = m_headings.Find(heading);
    if (column < 0) {
        AddHeading(heading, value.vt());
        column = m_headings.Find(heading);
    }
    if (row == GetRowCount())
        AddRow();
    if (!rowInRange(row))
        return false;
    return storeCell(row, column, OleVariant(value));
}

bool CGenericTableData::SetByte(int row, const QString& heading, quint8 value)
{
    return SetValue(row, heading, OleVariant::fromByte(value));
}

bool CGenericTableData::SetInt(int row, const QString& heading, qint32 value)
{
    return SetValue(row, heading, OleVariant::fromInt(value));
}

bool CGenericTableData::SetString(int row, const QString& heading, const QString& value)
{
    return SetValue(row, heading, OleVariant::fromString(value));
}

bool CGenericTableData::SetDate(int row, const QString& heading, const OleDateTime& value)
{
    return SetValue(row, heading, OleVariant::fromDate(value));
}

bool CGenericTableData::SetValueAt(int row, int column, const OleVariant& value)
{
    return SetValueAt(row, column, OleVariant(value));
}

bool CGenericTableData::SetValueAt(int row, int column, OleVariant&& value)
{
    if (!rowInRange(row) || column < 0 || column >= m_headings.GetSize())
        return false;
    return storeCell(row, column, std::move(value));
}

bool CGenericTableData::storeCell(int row, int column, OleVariant&& value)
{
    itemsChanged();
    CGenericDataRow& cells = *m_items[static_cast<size_t>(row)];
    // A lookup fills a row's new columns one by one: grown a cell at a time,
    // its cells would be reallocated and kept with spare room again and again.
    cells.ReserveCells(m_headings.GetSize());
    return cells.SetCell(column, std::move(value));
}

const OleVariant& CGenericTableData::GetValueAt(int row, int column) const
{
    static const OleVariant empty;
    if (!rowInRange(row))
        return empty;
    return m_items[static_cast<size_t>(row)]->cellValue(column);
}

OleVariant CGenericTableData::GetValue(int row, QStringView heading) const
{
    return GetValueAt(row, m_headings.Find(heading));
}

QString CGenericTableData::GetString(int row, QStringView heading) const
{
    return GetValueAt(row, m_headings.Find(heading)).toText();
}

QString CGenericTableData::GetStringAt(int row, int column) const
{
    return GetValueAt(row, column).toText();
}

int CGenericTableData::FindRow(QStringView heading, const OleVariant& value) const
{
    const int column = m_headings.Find(heading);
    if (column < 0 || value.isEmpty())
        return -1;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (m_items[static_cast<size_t>(row)]->cellValue(column) == value)
            return row;
    }
    return -1;
}

int CGenericTableData::FindRowByString(QStringView heading, const QString& value) const
{
    return FindRow(heading, OleVariant::fromString(value));
}

bool CGenericTableData::RemoveRow(int row)
{
    if (!rowInRange(row))
        return false;
    itemsChanged();
    m_items.erase(m_items.begin() + row);
    return true;
}

int CGenericTableData::RemoveRows(std::vector<unsigned int> rows)
{
    // Highest first, so that a removal never shifts an index still to come.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    int removed = 0;
    for (unsigned int row : rows) {
        if (row <= static_cast<unsigned int>(std::numeric_limits<int>::max()) &&
            RemoveRow(static_cast<int>(row)))
            ++removed;
    }
    return removed;
}

void CGenericTableData::RemoveAll(bool withHeadings)
{
    itemsChanged();
    DeleteArrayObjects(m_items);
    if (withHeadings)
        m_headings.RemoveAll();
    OnTableChanged(1);
}

void CGenericTableData::OnTableChanged(int) {}

void CGenericTableData::SortByColumn(QStringView heading, bool flag)
{
    const int column = m_headings.Find(heading);
    // An absent column compares every row equal: nothing moves.
    if (column < 0)
        return;
    itemsChanged();
    if (!SortRowsByColumnKeys(m_items, column, flag))
        Sort(flag ? CompareCells : CompareCellsReversed, column);
}

std::vector<quint32> CGenericTableData::SortOrderByColumn(QStringView heading, bool flag) const
{
    const int column = m_headings.Find(heading);
    if (column < 0) {
        std::vector<quint32> order(m_items.size());
        std::iota(order.begin(), order.end(), quint32{0});
        return order;
    }
    return RowOrderByColumn(m_items, column, flag);
}

int CGenericTableData::CopyAllToClipboard(const QString& columnTemplate) const
{
    return copyRows(columnTemplate, nullptr);
}

int CGenericTableData::CopyRowsToClipboard(const QString& columnTemplate,
                                           const std::vector<unsigned int>& rows) const
{
    return copyRows(columnTemplate, &rows);
}

int CGenericTableData::copyRows(const QString& columnTemplate,
                                const std::vector<unsigned int>* rows) const
{
    QStringList items;
    SplitString(columnTemplate, items, QStringLiteral("\r\n\t;,"));
    std::vector<int> columns;
    columns.reserve(static_cast<size_t>(items.size()));
    for (const QString& item : items)
        columns.push_back(m_headings.Find(item));

    const qsizetype count = rows ? static_cast<qsizetype>(rows->size()) : GetRowCount();
    QString text;
    int cells = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const long long row = rows ? static_cast<long long>((*rows)[static_cast<size_t>(i)]) : i;
        for (qsizetype c = 0; c < items.size(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            if (items.at(c) == QLatin1String("#"))
                text += QString::number(row + 1);
            else if (row <= std::numeric_limits<int>::max())
                text += GetStringAt(static_cast<int>(row), columns[static_cast<size_t>(c)]);
            ++cells;
        }
        text += QLatin1String("\r\n");
    }
    if (!text.isEmpty())
        UiServices::clipboard().setText(text);
    return cells;
}

bool CGenericTableData::GetRowUrl(int row, QString& url) const
{
    QString address;
    for (const char* column : kRowUrlColumns) {
        address = GetString(row, QString::fromLatin1(column));
        if (!address.isEmpty())
            break;
    }
    if (address.size() < 4)
        return false;
    // An address that already names its scheme is kept as it is.
    if (address.contains(QLatin1String("http://"), Qt::CaseInsensitive) ||
        address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        url = address;
    else
        url = QStringLiteral("http://") + address;
    return true;
}

bool CGenericTableData::SaveToFile(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::vector<std::pair<const void*, qint64>> longTexts;
    qint64 written = 0;
    bool sourceChanged = false;
    try {
        ArchiveWriter ar(file, path);
        try {
            Serialize(ar);
            ar.flush();
        } catch (const ArchiveFileError&) {
            // A loaded file cut while its texts were copied is no fault of
            // the target: written again below.
            if (!ar.lostTextSource())
                throw;
            sourceChanged = true;
        }
        sourceChanged = !ar.textSourcesIntact() || sourceChanged;
        longTexts = ar.longTexts();
        written = ar.position();
    } catch (const ArchiveFileError&) {
        file.cancelWriting();
        return false;
    }
    if (sourceChanged) {
        // Written again: the texts of a changed file now go out empty.
        file.cancelWriting();
        return SaveToFile(path);
    }
    if (!CommitWholeSave(file))
        return false;
    layOutAsLoadedFrom(path, written, longTexts);
    return true;
}

void CGenericTableData::layOutAsLoadedFrom(
    const QString& path, qint64 written,
    const std::vector<std::pair<const void*, qint64>>& longTexts)
{
    // Until the new file is open as it was written, the texts keep reading
    // the old file, which stays readable through its open descriptor after
    // the new one replaced it, or keep their memory.
    const TableFileSourceRef fresh(longTexts.empty() ? nullptr : TableFileSource::open(path));
    if (!longTexts.empty() && (!fresh.get() || fresh.get()->size() != written))
        return;
    itemsChanged();
    // The rows are made again in memory of their own, as a load makes them.
    // What they held goes back to the system in large steps as the walk
    // goes, so that the process does not hold both at once for long.
    const BulkMemory::Scope bulk(static_cast<size_t>(written));
    size_t unreleased = 0;
    // The texts were written in the order of the rows and cells walked here.
    size_t next = 0;
    for (const auto& row : m_items) {
        for (int c = 0; c < row->GetCount() && next < longTexts.size(); ++c) {
            const OleVariant& value = row->cellValue(c);
            if (longTexts[next].first != &value)
                continue;
            const qint64 offset = longTexts[next++].second;
            const auto bytes = static_cast<quint32>(value.textLength() * 2);
            if (!value.isFileText())
                unreleased += bytes;
            // A text the old file had lost was written empty.
            row->SetCell(c, offset < 0 ? OleVariant::fromString(QString())
                                       : OleVariant::fromFileText(fresh.get(), offset, bytes));
        }
        unreleased += row->CompactTexts();
        if (unreleased >= kReleaseStep) {
            ReleaseFreeHeap();
            unreleased = 0;
        }
    }
    if (unreleased >= kLeastRelease)
        ReleaseFreeHeap();
}

TableLoadResult CGenericTableData::LoadFromFile(const QString& path)
{
    // Long texts stay in the file and are read through this descriptor when
    // asked for; the load reads the same descriptor.
    // Anything but a plain file is read as before, every text at once.
    const TableFileSourceRef source(TableFileSource::open(path));
    QFile file(path);
    const bool opened = source.get() ? file.open(source.get()->descriptor(), QIODevice::ReadOnly,
                                                 QFileDevice::DontCloseHandle)
                                     : file.open(QIODevice::ReadOnly);
    if (!opened)
        return {TableLoadResult::Status::NotOpened, QString()};
    try {
        ArchiveReader ar(file, path);
        ar.setTextSource(source.get());
        Serialize(ar);
    } catch (const ArchiveException& e) {
        return {TableLoadResult::Status::Failed, e.message()};
    } catch (const ArchiveFileError& e) {
        return {TableLoadResult::Status::Failed, e.message()};
    }
    SetFilePath(path);
    return {};
}

void CGenericTableData::Serialize(ArchiveReader& ar)
{
    m_headings.Serialize(ar);
    RemoveAll(false);
    const BulkMemory::Scope bulk(static_cast<size_t>(std::max<qint64>(0, ar.bytesLeft())));
    try {
        const quint32 count = ar.readDword();
        m_items.reserve(
            static_cast<size_t>(std::min<qint64>(count, ar.bytesLeft() / kMinRowBytes)));
        for (quint32 i = 0; i < count; ++i) {
            if (!ar.readObjectHeader(CGenericDataRow::kClass)) {
                RemoveAll(false);
                return;
            }
            auto row = std::make_unique<CGenericDataRow>();
            row->Serialize(ar);
            m_items.push_back(std::move(row));
        }
    } catch (const ArchiveException& e) {
        ReportArchiveError(e);
    }
    // Copies made when the rows were removed above (OnTableChanged may make
    // them) do not hold the rows read since.
    itemsChanged();
}

void CGenericTableData::Serialize(ArchiveWriter& ar)
{
    m_headings.Serialize(ar);
    ar.writeDword(static_cast<quint32>(m_items.size()));
    for (const auto& row : m_items) {
        ar.writeObjectHeader(CGenericDataRow::kClass);
        row->Serialize(ar);
    }
}
