/*
 * Turns left-button mouse events into moving one entry of the list. A press records the row under
 * the pointer, the first move with the button held makes it a drag, and further moves set the drop
 * index or, outside the viewport, run one of two scroll timers. Painting draws the insertion line
 * from the same drag state, and the release carries out the move before clearing it. A drop index
 * of -1 stands for the end of the list.
 */
#include "views/domainlist/CDragAndDropListBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int kSlowestScrollMs = 250;
constexpr int kLineWidth = 2;
} // namespace

CDragAndDropListBox::CDragAndDropListBox(QWidget* parent) : QListWidget(parent)
{
    m_listFont = QFont(QStringLiteral("Verdana"));
    m_listFont.setPixelSize(14);
    m_listFont.setWeight(QFont::Medium);
    setSelectionMode(SingleSelection);
    setVerticalScrollMode(ScrollPerItem);
    // The list scrolls by its own timers while an entry is dragged.
    setAutoScroll(false);
    connect(&m_scrollDown, &QTimer::timeout, this, [this] { scrollStep(1); });
    connect(&m_scrollUp, &QTimer::timeout, this, [this] { scrollStep(-1); });
}

CDragAndDropListBox::~CDragAndDropListBox() = default;

int CDragAndDropListBox::AutoScrollInterval(int distance, int itemHeight)
{
    // Whole entry heights outside the list divide the slowest period: 45 pixels out with 20-pixel
    // entries gives 250 / (2 + 1) = 83 ms. A height of 0 counts as 1.
    return kSlowestScrollMs / (distance / std::max(1, itemHeight) + 1);
}

int CDragAndDropListBox::itemHeight() const
{
    return count() > 0 ? std::max(1, visualItemRect(item(0)).height()) : 1;
}

void CDragAndDropListBox::stopScrolling()
{
    m_scrollDown.stop();
    m_scrollUp.stop();
    // Zero marks that no timer runs, so the next AutoScroll starts one even if it computes the
    // same interval as before.
    m_scrollInterval = 0;
}

int CDragAndDropListBox::steppedDropIndex(int step) const
{
    // -1 stands for the place after the last entry.
    const int at = m_dropIndex < 0 ? count() : m_dropIndex;
    // With 5 entries, a step down from 4 gives 5, which becomes -1, and a step up from -1 gives 4.
    // At 0 a step up stays at 0.
    const int next = std::clamp(at + step, 0, count());
    return next == count() ? -1 : next;
}

void CDragAndDropListBox::scrollStep(int step)
{
    DrawInsertLine(steppedDropIndex(step));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
}

void CDragAndDropListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_dragIndex = -1;
    m_dropIndex = -1;
    m_captured = false;
    m_scrollInterval = 0;
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid() && viewport()->rect().contains(event->position().toPoint())) {
        m_dragIndex = hit.row();
        setCurrentRow(m_dragIndex);
    }
}

void CDragAndDropListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_dragIndex < 0) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    // Until the first move a press is just a click: painting and release both test this flag.
    m_captured = true;
    const QPoint pos = event->position().toPoint();
    const QRect client = viewport()->rect();
    if (!client.contains(pos)) {
        AutoScroll(pos, client);
        return;
    }
    stopScrolling();
    const QModelIndex hit = indexAt(pos);
    const int target = hit.isValid() ? hit.row() : -1;
    if (target != m_dropIndex)
        DrawInsertLine(target);
}

void CDragAndDropListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragIndex >= 0 && m_captured) {
        stopScrolling();
        // Cleared before the move so that the repaint inside MoveDraggedItem draws no insertion
        // line. Both indexes must stay until that method has read them.
        m_captured = false;
        if (viewport()->rect().contains(event->position().toPoint()))
            MoveDraggedItem();
        else
            viewport()->repaint();
        m_dragIndex = -1;
        m_dropIndex = -1;
        viewport()->update();
    }
    QListWidget::mouseReleaseEvent(event);
}

void CDragAndDropListBox::AutoScroll(const QPoint& pos, const QRect& client)
{
    const int height = client.height();
    const int y = pos.y() - client.top();
    int step = 0;
    int distance = 0;
    if (y > height) {
        step = 1;
        distance = y - height;
    } else if (y < 0) {
        step = -1;
        distance = -y;
    } else {
        // Reached when the pointer is beside the list or exactly at y == height; the drop index
        // keeps its last value.
        stopScrolling();
        return;
    }
    const int interval = AutoScrollInterval(distance, itemHeight());
    if (interval == m_scrollInterval)
        return;
    m_scrollInterval = interval;
    QTimer& timer = step > 0 ? m_scrollDown : m_scrollUp;
    (step > 0 ? m_scrollUp : m_scrollDown).stop();
    timer.start(interval);
    scrollStep(step);
}

void CDragAndDropListBox::DrawInsertLine(int newIndex)
{
    m_dropIndex = newIndex;
    viewport()->update();
}

void CDragAndDropListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_dragIndex < 0 || !m_captured || m_dropIndex == m_dragIndex || count() == 0)
        return;
    QRect line;
    if (m_dropIndex >= 0 && m_dropIndex < count()) {
        const QRect entry = visualItemRect(item(m_dropIndex));
        line = QRect(entry.left(), entry.top() + 1, entry.width() - 1, 0);
    } else {
        const QRect last = visualItemRect(item(count() - 1));
        line = QRect(last.left(), last.bottom(), last.width() - 1, 0);
    }
    if (!viewport()->rect().contains(line.topLeft()))
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::black, kLineWidth, Qt::SolidLine));
    painter.drawLine(line.topLeft(), QPoint(line.left() + line.width(), line.top()));
}

void CDragAndDropListBox::MoveDraggedItem()
{
    const int from = m_dragIndex;
    const int to = m_dropIndex;
    if (from >= 0 && from < count() && from != to) {
        const int top = verticalScrollBar()->value();
        setUpdatesEnabled(false);
        // Keeps the list's own signals, such as the current row change, from reaching the host
        // halfway through. Its scope ends before selChange is emitted, which it would otherwise
        // block too.
        const QSignalBlocker quiet(this);
        QListWidgetItem* entry = takeItem(from);
        // Dropped below itself the entry lands one place higher than the
        // drop index once it has left its old place.
        const int target = to < 0 ? count() : (from < to ? to - 1 : to);
        // In A B C D E, dragging B (row 1) to drop index 4 gives target 3 and so A C D B E. For
        // -1, count() is taken after the removal, so it is 4 and B goes last.
        insertItem(target, entry);
        setCurrentRow(target);
        verticalScrollBar()->setValue(top);
        setUpdatesEnabled(true);
        viewport()->repaint();
    }
    Q_EMIT selChange();
}
