/*
 * Builds a frameless window of fixed size and turns mouse input into signals for its owner. A
 * press starts a possible drag, and the release reports either a move or a plain click; the title
 * has its own path through an event filter. Clicks do not close the window here: the owner does
 * that, or the timer started by showFor. Either way the closing passes through closeEvent, which
 * emits closed(). Positions are given as the bottom-right corner and converted with the fixed
 * size.
 */
#include "shell/CToastWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

CToastWindow::CToastWindow(const QString& title, const QString& heading, const QString& text,
                           QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_title(new QLabel(title, this)), m_heading(new QLabel(heading, this)),
      m_text(new QLabel(text, this))
{
    // Keeps a toast from taking the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    // Heading and text may come from outside (alerts, server replies).
    for (QLabel* label : {m_title, m_heading, m_text})
        label->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setUnderline(true);
    m_title->setFont(bold);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->installEventFilter(this);
    // The three rows start at 4, 20 and 36 and the last ends at 72, inside the height of 74. The
    // title stops at 270, clear of the close button at 306.
    m_title->setGeometry(46, 4, 224, 16);
    m_heading->setGeometry(46, 20, 224, 16);
    m_text->setGeometry(46, 36, 270, 36);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setStyleSheet(QStringLiteral("color: #003DB2;"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setGeometry(5, 12, 32, 32);
    auto* close = new QToolButton(this);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setGeometry(306, 4, 20, 20);
    connect(close, &QToolButton::clicked, this, [this] { Q_EMIT itemClicked(kCloseItem); });
}

CToastWindow::~CToastWindow() = default;

QRect CToastWindow::rectAt(const QPoint& bottomRight)
{
    // The corner lies just outside the window: (1920, 1040) gives a top-left of (1591, 966).
    return QRect(bottomRight - QPoint(kWidth, kHeight), QSize(kWidth, kHeight));
}

void CToastWindow::setPosition(const QPoint& bottomRight)
{
    move(rectAt(bottomRight).topLeft());
}

QPoint CToastWindow::position() const
{
    // Exact inverse of setPosition, so a stored value puts a window back on the same spot.
    // geometry().bottomRight() would be one pixel less each way.
    return pos() + QPoint(kWidth, kHeight);
}

void CToastWindow::showFor(int milliseconds)
{
    show();
    // With this as context, the timer is dropped if the toast is destroyed first.
    QTimer::singleShot(milliseconds, this, [this] { close(); });
}

QString CToastWindow::heading() const
{
    return m_heading->text();
}

QString CToastWindow::text() const
{
    return m_text->text();
}

void CToastWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_moved = false;
        // The distance from window corner to pointer stays fixed during a drag. With the window at
        // (1591, 966) and a press at (1650, 990) it is (59, 24), so a pointer at (1640, 980) moves
        // the window to (1581, 956).
        m_dragOffset = event->globalPosition().toPoint() - pos();
    }
}

void CToastWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    move(event->globalPosition().toPoint() - m_dragOffset);
    // A single move event is enough to make the release count as a drag and not as a click.
    m_moved = true;
}

void CToastWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    if (m_moved)
        Q_EMIT moved();
    else
        Q_EMIT itemClicked(0); // a click beside the items
}

void CToastWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Directly connected slots run before this returns, so the owner must not delete the window at
    // once in response.
    Q_EMIT closed();
}

bool CToastWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease) {
        Q_EMIT itemClicked(kTitleItem);
        // Ends the release here, so that the same click is not reported again as item 0 by
        // mouseReleaseEvent.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
