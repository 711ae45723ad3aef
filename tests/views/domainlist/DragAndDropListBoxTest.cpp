/*
 * Drives a shown list box through mouse gestures and checks where entries land, how many notices
 * go out, and how the drop line and scrolling follow the pointer. DragList fills the list, turns
 * rows into viewport points and sends each event straight to the viewport, so a gesture can be
 * halted between steps and its state read. The tests look at the drag and drop indexes in
 * mid-gesture and at the order after the release. An index of -1 means no entry, both when no drag
 * runs and when the pointer is below the last entry.
 */
#include "views/domainlist/CDragAndDropListBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// A shown list of entries "A", "B", ... each carrying its letter's index
/// as data, with mouse presses, moves with the left button held, and
/// releases sent to it.
struct DragList
{
    explicit DragList(int count, int height = 400)
    {
        for (int i = 0; i < count; ++i) {
            // Giving the list as parent appends the entry and makes the list its owner.
            auto* entry = new QListWidgetItem(QString(QChar(u'A' + i)), &list);
            entry->setData(Qt::UserRole, i);
        }
        list.resize(200, height);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    QPoint entryCentre(int row) const { return list.visualItemRect(list.item(row)).center(); }
    void send(QEvent::Type type, const QPoint& at, Qt::MouseButtons held)
    {
        // Qt reports no causing button for a move, and the held buttons of a release no longer
        // include the one let go, which is why release passes NoButton there.
        const Qt::MouseButton button =
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &event);
    }
    void press(const QPoint& at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveTo(const QPoint& at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(const QPoint& at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void drag(int from, const QPoint& to)
    {
        press(entryCentre(from));
        moveTo(to);
        release(to);
    }
    QString order() const
    {
        QString out;
        for (int i = 0; i < list.count(); ++i)
            out += list.item(i)->text();
        return out;
    }
    QPoint belowLastEntry() const
    {
        // Needs at least one entry, and a list tall enough to leave blank space under the last
        // one.
        const QRect last = list.visualItemRect(list.item(list.count() - 1));
        return QPoint(last.center().x(), last.bottom() + 20);
    }

    CDragAndDropListBox list;
};

} // namespace

TEST(CDragAndDropListBox, DropsAnEntryAboveTheEntryUnderTheLine)
{
    struct Case
    {
        const char* name;
        int from;
        int onto; // -1: below the last entry
        const char* order;
        int selected;
    };
    // The dragged entry goes above the target, counted before it is taken out. Dragging row 0 onto
    // row 3 puts A above D, and as A's old place closes up it ends at row 2. Dragging upward has
    // no such shift, so row 4 onto row 1 ends at row 1.
    const Case cases[] = {
        {"down onto a later entry", 0, 3, "BCADE", 2},
        {"up onto an earlier entry", 4, 1, "AEBCD", 1},
        {"below the last entry", 1, -1, "ACDEB", 4},
        {"onto itself", 2, 2, "ABCDE", 2},
        {"onto the next entry", 2, 3, "ABCDE", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragList d(5);
        QSignalSpy notices(&d.list, &CDragAndDropListBox::selChange);
        const QPoint target = c.onto < 0 ? d.belowLastEntry() : d.entryCentre(c.onto);
        d.press(d.entryCentre(c.from));
        EXPECT_EQ(d.list.dragIndex(), c.from);
        d.moveTo(target);
        EXPECT_TRUE(d.list.isCaptured());
        EXPECT_EQ(d.list.dropIndex(), c.onto);
        d.release(target);
        EXPECT_EQ(d.order(), QString::fromLatin1(c.order));
        EXPECT_EQ(d.list.currentRow(), c.selected);
        // One notice is expected even where the order stays the same, as when an entry is dropped
        // onto itself.
        EXPECT_EQ(notices.count(), 1);
        EXPECT_EQ(d.list.dragIndex(), -1);
        // The data travels with its entry.
        for (int i = 0; i < d.list.count(); ++i)
            EXPECT_EQ(d.list.item(i)->data(Qt::UserRole).toInt(),
                      d.list.item(i)->text().at(0).unicode() - u'A');
    }
}

TEST(CDragAndDropListBox, ReleasingOutsideTheListMovesNothing)
{
    DragList d(5);
    QSignalSpy notices(&d.list, &CDragAndDropListBox::selChange);
    d.press(d.entryCentre(1));
    d.moveTo(d.entryCentre(3));
    // Only the x position is outside here; the height still matches row 3, so a check of y alone
    // would wrongly move the entry.
    d.release(QPoint(d.list.viewport()->width() + 50, d.entryCentre(3).y()));
    EXPECT_EQ(d.order(), QStringLiteral("ABCDE"));
    EXPECT_EQ(notices.count(), 0);
    EXPECT_EQ(d.list.dropIndex(), -1);

    // A press that hits no entry starts no drag.
    d.press(d.belowLastEntry());
    EXPECT_EQ(d.list.dragIndex(), -1);
    d.moveTo(d.entryCentre(0));
    d.release(d.entryCentre(0));
    EXPECT_EQ(d.order(), QStringLiteral("ABCDE"));
    EXPECT_EQ(notices.count(), 0);
}

TEST(CDragAndDropListBox, ScrollsFasterTheFartherThePointerIsOutside)
{
    // The values fit 250 divided by one plus the whole entry heights of distance: 60 / 20 = 3
    // gives 250 / 4 = 62. A height of 0 counts as 1, so a distance of 5 gives 250 / 6 = 41.
    EXPECT_EQ(CDragAndDropListBox::AutoScrollInterval(1, 20), 250);
    EXPECT_EQ(CDragAndDropListBox::AutoScrollInterval(19, 20), 250);
    EXPECT_EQ(CDragAndDropListBox::AutoScrollInterval(20, 20), 125);
    EXPECT_EQ(CDragAndDropListBox::AutoScrollInterval(60, 20), 62);
    EXPECT_EQ(CDragAndDropListBox::AutoScrollInterval(5, 0), 41);

    DragList d(40, 120);
    const int entryHeight = d.list.visualItemRect(d.list.item(0)).height();
    const int bottom = d.list.viewport()->height();
    d.press(d.entryCentre(1));
    d.moveTo(d.entryCentre(2));
    EXPECT_EQ(d.list.dropIndex(), 2);
    // The move itself already scrolls one step, before a timer tick is waited for, and takes the
    // line from 2 to 3.
    d.moveTo(QPoint(10, bottom + entryHeight));
    EXPECT_EQ(d.list.scrollInterval(), 125);
    EXPECT_EQ(d.list.verticalScrollBar()->value(), 1);
    EXPECT_EQ(d.list.dropIndex(), 3);
    d.moveTo(QPoint(10, bottom + 1));
    EXPECT_EQ(d.list.scrollInterval(), 250);
    // Each timer tick moves the line and the list one entry on.
    EXPECT_TRUE(QTest::qWaitFor([&d] { return d.list.verticalScrollBar()->value() > 2; }, 5000));
    // The line stays two ahead of the scroll bar, 3 against 1 above, so a value of at least 3 puts
    // it at 5 or more.
    EXPECT_GT(d.list.dropIndex(), 4);
    // Back over the list the scrolling stops.
    d.moveTo(QPoint(10, bottom / 2));
    EXPECT_EQ(d.list.scrollInterval(), 0);
    d.release(QPoint(10, -30));
    EXPECT_EQ(d.list.count(), 40);
}

TEST(CDragAndDropListBox, TheLineNeverLeavesTheList)
{
    DragList d(3, 400);
    d.press(d.entryCentre(1));
    for (int i = 0; i < 5; ++i)
        d.moveTo(QPoint(10, -200 - 40 * i));
    // Scrolling up past the first entry keeps the line above it.
    EXPECT_EQ(d.list.dropIndex(), 0);
    d.release(d.entryCentre(0));
    EXPECT_EQ(d.order(), QStringLiteral("BAC"));
}
