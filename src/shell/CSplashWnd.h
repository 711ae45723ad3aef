#pragma once

#include <QImage>
#include <QWidget>

/// The start-up picture: a borderless window in the middle of the screen,
/// above other windows and without a taskbar entry. "Splash.bmp" in the
/// given folder replaces the built-in picture; magenta (0xFF00FF) pixels
/// are transparent. The user can drag it but not close it: only the
/// program does, through allowClose() and close().
class CSplashWnd final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSplashWnd)

public:
    static constexpr QRgb kTransparentColour = 0xFFFF00FF;

    /// `pictureFolder` is where "Splash.bmp" may lie; empty uses the
    /// program's folder.
    explicit CSplashWnd(const QString& pictureFolder = QString());
    ~CSplashWnd() override;

    /// Loads the picture, shapes, centres and shows the window. False when
    /// there is no picture to show.
    bool Create();
    /// Loads "Splash.bmp" when it is a readable picture, else the built-in
    /// one. False only when neither gives a picture.
    bool LoadBitmap();
    bool loadedFromFile() const { return m_fromFile; }
    QString filePath() const { return m_filePath; }
    const QImage& picture() const { return m_picture; }
    void allowClose() { m_closeAllowed = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_filePath;
    QImage m_picture;
    bool m_fromFile = false;
    bool m_closeAllowed = false;
    QPoint m_dragOffset;
};
