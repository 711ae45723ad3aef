/*
 * Shows a picture as a shaped, frameless window. Create() loads the image first, since the size,
 * mask and centring all derive from it, and paintEvent() then draws that same image. Close
 * requests are ignored until allowClose() has been called.
 */
#include "shell/CSplashWnd.h"

#include "shell/ProgramArt.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

CSplashWnd::CSplashWnd(const QString& pictureFolder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    const QString folder =
        pictureFolder.isEmpty() ? QCoreApplication::applicationDirPath() : pictureFolder;
    m_filePath = folder + QStringLiteral("/Splash.bmp");
    setObjectName(QStringLiteral("splash"));
    // The owner deletes the window; deletion on close as well would free it twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CSplashWnd::~CSplashWnd() = default;

bool CSplashWnd::LoadBitmap()
{
    m_fromFile = false;
    const QFileInfo file(m_filePath);
    if (file.exists() && !file.isDir()) {
        // A broken picture next to the program must not keep the program
        // from starting: the built-in one stands in.
        QImage image(m_filePath);
        if (!image.isNull()) {
            // This format gives every pixel full alpha, which the match with kTransparentColour
            // (0xFFFF00FF) relies on.
            m_picture = image.convertToFormat(QImage::Format_RGB32);
            m_fromFile = true;
            return true;
        }
    }
    m_picture = BuiltInSplashImage();
    return !m_picture.isNull();
}

bool CSplashWnd::Create()
{
    if (!LoadBitmap())
        return false;
    setFixedSize(m_picture.size());
    // The colour's pixels become the bitmap's clear bits, which the window
    // shape leaves out.
    const QImage mask = m_picture.createMaskFromColor(kTransparentColour, Qt::MaskInColor);
    setMask(QBitmap::fromImage(mask));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For an area of 1920x1040 at the origin the centre is (959, 519), so a 400x300 picture
        // goes to (759, 369).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void CSplashWnd::closeEvent(QCloseEvent* event)
{
    if (m_closeAllowed)
        event->accept();
    else
        event->ignore();
}

void CSplashWnd::mousePressEvent(QMouseEvent* event)
{
    // Remembers where in the window it was grabbed: pressed at (500, 400) with the corner at (450,
    // 380), the offset is (50, 20), and a move to (510, 400) puts the corner at (460, 380).
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CSplashWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
}
