#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>

class ListColourRecord;

/// What an owner-data list answers for each cell it draws. The list stores no
/// rows: the model asks its source for the text, image and row colours of
/// every visible cell.
class OwnerDataSource
{
public:
    virtual ~OwnerDataSource() = default;
    virtual QString cellText(int row, int column) = 0;
    /// Index into the list's image list; -1 for no image.
    virtual int cellImage(int row, int column) = 0;
    /// The colours of a row; null draws it in the system colours.
    virtual const ListColourRecord* rowColours(int row) = 0;
};

/// The table model behind every owner-data list: a cached row count, the
/// columns (caption and alignment) and nothing else.
///
/// Row-count changes are reported as inserted or removed rows and a refresh
/// of the rows that stay, never as a reset, so the view keeps its selection.
/// The model never sorts; ordering is the source's business.
class OwnerDataModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OwnerDataModel)

public:
    explicit OwnerDataModel(OwnerDataSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Sets the number of rows the source has; rows past the old count are
    /// inserted, rows past the new count removed, and the rows that stay are
    /// refreshed.
    void setRowCount(int count);
    /// Asks the source again for the cells of rows first..last.
    void refreshRows(int first, int last);
    void refreshAll();

    /// Appends a column; returns the new column count.
    int appendColumn(const QString& caption, Qt::Alignment alignment = Qt::AlignLeft);
    /// Removes every column; returns the former count.
    int removeAllColumns();
    QString columnCaption(int column) const;
    Qt::Alignment columnAlignment(int column) const;

    void setImageList(const QList<QIcon>& images);

private:
    struct Column
    {
        QString caption;
        Qt::Alignment alignment;
    };

    OwnerDataSource& m_source;
    int m_rowCount = 0;
    QList<Column> m_columns;
    QList<QIcon> m_images;
};
