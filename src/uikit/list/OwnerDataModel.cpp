/*
 * Serves a flat table to Qt views from a cached row count and a column list, while cell texts,
 * image numbers and row colours are fetched from the source whenever a view asks for them. The
 * owner announces a new row count through setRowCount and new contents through refreshRows or
 * refreshAll; the model does not notice either by itself. Columns and images are kept here, and
 * changes to them are signalled so that attached views follow.
 */
#include "uikit/list/OwnerDataModel.h"

#include "uikit/list/ListColourRecord.h"

#include <algorithm>

OwnerDataModel::OwnerDataModel(OwnerDataSource& source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source)
{
}

int OwnerDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int OwnerDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant OwnerDataModel::data(const QModelIndex& index, int role) const
{
    // Turns away foreign and out-of-range indexes, so the source is asked only for cells inside
    // the current row and column counts, and m_columns.at below stays in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_source.cellText(index.row(), index.column());
    case Qt::DecorationRole: {
        const int image = m_source.cellImage(index.row(), index.column());
        if (image >= 0 && image < m_images.size())
            return m_images.at(image);
        return {};
    }
    case Qt::TextAlignmentRole:
        return int(m_columns.at(index.column()).alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const ListColourRecord* colours = m_source.rowColours(index.row());
        if (!colours)
            return {};
        return role == Qt::BackgroundRole ? colours->backBrush() : colours->textBrush();
    }
    default:
        return {};
    }
}

QVariant OwnerDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range get Qt's default, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption;
    if (role == Qt::TextAlignmentRole)
        return int(m_columns.at(section).alignment | Qt::AlignVCenter);
    return {};
}

bool OwnerDataModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size() ||
        role != Qt::TextAlignmentRole)
        return false;
    // Only the horizontal bits are kept, because data and headerData add AlignVCenter themselves:
    // AlignRight combined with AlignTop is stored as AlignRight.
    m_columns[section].alignment = Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask;
    Q_EMIT headerDataChanged(orientation, section, section);
    if (m_rowCount > 0)
        Q_EMIT dataChanged(index(0, section), index(m_rowCount - 1, section),
                           {Qt::TextAlignmentRole});
    return true;
}

Qt::ItemFlags OwnerDataModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void OwnerDataModel::setRowCount(int count)
{
    count = std::max(0, count);
    const int old = m_rowCount;
    if (count > old) {
        // Qt requires the count to change between the begin and end calls, so that views can
        // adjust their selection and persistent indexes to the move.
        beginInsertRows(QModelIndex(), old, count - 1);
        m_rowCount = count;
        endInsertRows();
    } else if (count < old) {
        beginRemoveRows(QModelIndex(), count, old - 1);
        m_rowCount = count;
        endRemoveRows();
    }
    // Rows present both before and after are fetched again: going from 5 rows to 3 removes rows 3
    // and 4 and refreshes 0 to 2. Starting from 0 rows gives the range 0 to -1, which refreshRows
    // ignores.
    refreshRows(0, std::min(old, count) - 1);
}

void OwnerDataModel::refreshRows(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_rowCount - 1);
    // Without columns the last index would need column -1, so there is no valid range to signal.
    if (first > last || m_columns.isEmpty())
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

void OwnerDataModel::refreshAll()
{
    refreshRows(0, m_rowCount - 1);
}

int OwnerDataModel::appendColumn(const QString& caption, Qt::Alignment alignment)
{
    const int at = int(m_columns.size());
    beginInsertColumns(QModelIndex(), at, at);
    m_columns.append({caption, alignment & Qt::AlignHorizontal_Mask});
    endInsertColumns();
    return at + 1;
}

int OwnerDataModel::removeAllColumns()
{
    const int count = int(m_columns.size());
    if (count == 0)
        return 0;
    beginRemoveColumns(QModelIndex(), 0, count - 1);
    m_columns.clear();
    endRemoveColumns();
    return count;
}

QString OwnerDataModel::columnCaption(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).caption : QString();
}

Qt::Alignment OwnerDataModel::columnAlignment(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column).alignment
                                                    : Qt::Alignment(Qt::AlignLeft);
}

void OwnerDataModel::setImageList(const QList<QIcon>& images)
{
    m_images = images;
    refreshAll();
}
