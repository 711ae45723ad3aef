/*
 * Checks that OwnerDataModel fetches cells from its source on demand and announces changes of its
 * row count as inserts and removes. CountingSource makes each text from the cell's indices and
 * counts the requests, which exposes any needless read. The tests drive the model directly,
 * without a view. Each declares the source before the model, so that the source outlives the model
 * built on it.
 */
#include "uikit/list/OwnerDataModel.h"

#include "uikit/list/ListColourRecord.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class CountingSource final : public OwnerDataSource
{
public:
    QString cellText(int row, int column) override
    {
        ++requests;
        return QStringLiteral("%1/%2").arg(row).arg(column);
    }
    // Rows 0, 3, 6 and so on use the first image; -1 means no image.
    int cellImage(int row, int) override { return row % 3 == 0 ? 0 : -1; }
    // The pointer leads to a member, so it stays valid as long as the source does.
    const ListColourRecord* rowColours(int row) override { return row == 1 ? &record : nullptr; }

    ListColourRecord record{0x000000FF, 0x00FF0000};
    int requests = 0;
};

} // namespace

TEST(OwnerDataModel, PassesTheModelTesterThroughRowAndColumnChanges)
{
    CountingSource source;
    OwnerDataModel model(source);
    // In Fatal mode the first broken model rule aborts the run. The tester is attached before the
    // first change so that it sees every signal.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.appendColumn(QStringLiteral("Domain"));
    model.appendColumn(QStringLiteral("Registrar"), Qt::AlignRight);
    // The counts grow, shrink, reach zero and grow again from zero, so the tester sees inserts and
    // removes at those edges too.
    model.setRowCount(5);
    model.setRowCount(12);
    model.setRowCount(3);
    model.setRowCount(0);
    model.setRowCount(7);
    model.setImageList({QIcon()});
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignHCenter), Qt::TextAlignmentRole);
    EXPECT_EQ(model.removeAllColumns(), 2);
    model.appendColumn(QStringLiteral("#"));
    // Removing the columns must leave the row count alone.
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_EQ(model.columnCount(), 1);
}

TEST(OwnerDataModel, RowCountChangesAreInsertsAndRemovesNeverAReset)
{
    CountingSource source;
    OwnerDataModel model(source);
    model.appendColumn(QStringLiteral("Domain"));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.setRowCount(10);
    ASSERT_EQ(inserted.size(), 1);
    // Arguments 1 and 2 of the signal are the first and last row, both inclusive: ten new rows are
    // 0 to 9.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 9);

    model.setRowCount(4);
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 4);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 9);
    // The rows that stay are asked for again: their content may have moved.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed.last().at(1).value<QModelIndex>().row(), 3);

    // Setting the same count again may neither insert nor remove anything.
    model.setRowCount(4);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(resets.size(), 0);
}

TEST(OwnerDataModel, AsksTheSourceForEachCellAndStoresNothing)
{
    CountingSource source;
    OwnerDataModel model(source);
    model.appendColumn(QStringLiteral("Domain"));
    model.appendColumn(QStringLiteral("Registrar"), Qt::AlignRight);
    model.setImageList({QIcon()});
    model.setRowCount(100000);
    // A large row count alone must not cause a single read.
    EXPECT_EQ(source.requests, 0);

    EXPECT_EQ(model.index(99999, 1).data().toString(), QStringLiteral("99999/1"));
    EXPECT_EQ(source.requests, 1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Registrar"));
    // The column was given only a horizontal alignment; the model adds the vertical centring.
    EXPECT_EQ(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_TRUE(model.index(3, 0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.index(4, 0).data(Qt::DecorationRole).isValid());
    // Background and text colours differ, so mixing them up would fail here.
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
    EXPECT_EQ(model.index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 0, 255));
    // Row 2 has no colour record, and an invalid value leaves the view to its own colours.
    EXPECT_FALSE(model.index(2, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}
