#pragma once

#include <QFont>
#include <QListWidget>
#include <QTimer>

/// A single-selection list whose entries the user reorders by dragging one
/// with the left button and dropping it above another entry or below the
/// last one. While dragging, an insertion line shows where the entry will
/// land, and holding the pointer above or below the list scrolls it, the
/// faster the farther away. Every drop inside the list (also onto the
/// entry itself) ends with `selChange`; a release outside moves nothing.
/// An entry's data travels with it.
class CDragAndDropListBox : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDragAndDropListBox)

public:
    explicit CDragAndDropListBox(QWidget* parent = nullptr);
    ~CDragAndDropListBox() override;

    /// The font a host dialog gives the list (Verdana, 14 pixels, medium);
    /// the list does not take it itself.
    const QFont& listFont() const { return m_listFont; }

    int dragIndex() const { return m_dragIndex; }
    /// The entry above which the line stands; -1 below the last entry.
    int dropIndex() const { return m_dropIndex; }
    bool isCaptured() const { return m_captured; }
    /// The period of the running scroll timer in ms; 0 when none runs.
    int scrollInterval() const { return m_scrollInterval; }

    /// Moves the insertion line; none is drawn at the dragged entry.
    void DrawInsertLine(int newIndex);
    /// Scrolls while the pointer is above or below the list; stops when it
    /// is back over it.
    void AutoScroll(const QPoint& pos, const QRect& client);
    /// Moves the dragged entry above the drop entry (or to the end) and
    /// tells the host.
    void MoveDraggedItem();

    /// The scroll period for a pointer `distance` pixels outside the list:
    /// 250 ms next to it, 125 ms one entry height farther, and so on.
    static int AutoScrollInterval(int distance, int itemHeight);

Q_SIGNALS:
    /// The selection-change notice a drop sends to the host.
    void selChange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stopScrolling();
    /// The drop index one entry up or down, kept between the first entry
    /// and "below the last".
    int steppedDropIndex(int step) const;
    void scrollStep(int step);
    int itemHeight() const;

    QFont m_listFont;
    int m_dragIndex = -1;
    int m_dropIndex = -1;
    bool m_captured = false;
    int m_scrollInterval = 0;
    QTimer m_scrollDown;
    QTimer m_scrollUp;
};
