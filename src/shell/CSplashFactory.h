#pragma once

#include <memory>

#include <QString>

class CSplashWnd;
class QWidget;

/// Shows the start-up picture while the program comes up and takes it away
/// when the main window is ready. Widgets live on the user-interface
/// thread, so the picture is painted once when it appears and whenever the
/// start-up lets events through.
class CSplashFactory final
{
public:
    explicit CSplashFactory(const QString& pictureFolder = QString());
    ~CSplashFactory();
    CSplashFactory(const CSplashFactory&) = delete;
    CSplashFactory& operator=(const CSplashFactory&) = delete;

    /// Shows the picture. False when it cannot be shown.
    bool Create();
    /// Gives the focus to the window (or the active one), closes the
    /// picture. False when there was none.
    bool Destroy(QWidget* focus = nullptr);
    CSplashWnd* window() const { return m_window.get(); }

private:
    QString m_pictureFolder;
    std::unique_ptr<CSplashWnd> m_window;
};
