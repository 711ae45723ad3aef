#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;

/// A small notification window near the notification area: the product
/// title as a link, a heading, a word-wrapped text and a close button. It
/// reports clicks on its items, its closing and where the user moved it;
/// its owner decides what they mean.
class CToastWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CToastWindow)

public:
    static constexpr int kTitleItem = 1411;
    static constexpr int kCloseItem = 1419;
    static constexpr int kWidth = 329;
    static constexpr int kHeight = 74;

    CToastWindow(const QString& title, const QString& heading, const QString& text, QWidget* owner);
    ~CToastWindow() override;

    /// Places the window by its bottom-right corner.
    void setPosition(const QPoint& bottomRight);
    QPoint position() const;
    /// The window's rectangle when its bottom-right corner is at `bottomRight`.
    static QRect rectAt(const QPoint& bottomRight);
    /// Shows the window and closes it after `milliseconds`.
    void showFor(int milliseconds);
    QString heading() const;
    QString text() const;

Q_SIGNALS:
    void itemClicked(int item);
    void closed();
    void moved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_heading;
    QLabel* m_text;
    QPoint m_dragOffset;
    bool m_dragging = false;
    bool m_moved = false;
};
