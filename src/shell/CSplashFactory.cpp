/*
 * Owns the splash window from a successful Create() until Destroy(), which the destructor also
 * calls.
 */
#include "shell/CSplashFactory.h"

#include "shell/CSplashWnd.h"

#include <QApplication>

CSplashFactory::CSplashFactory(const QString& pictureFolder) : m_pictureFolder(pictureFolder) {}

CSplashFactory::~CSplashFactory()
{
    Destroy(nullptr);
}

bool CSplashFactory::Create()
{
    auto window = std::make_unique<CSplashWnd>(m_pictureFolder);
    if (!window->Create())
        return false;
    m_window = std::move(window);
    // Start-up runs before the event loop: let the picture paint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

bool CSplashFactory::Destroy(QWidget* focus)
{
    if (!m_window)
        return false;
    QWidget* target = focus ? focus : QApplication::activeWindow();
    // The splash is deleted below, so it must not remain the target to raise.
    if (target == m_window.get())
        target = nullptr;
    // Needed before close(), which the window's closeEvent() otherwise ignores.
    m_window->allowClose();
    m_window->close();
    m_window.reset();
    if (target) {
        target->raise();
        target->activateWindow();
    }
    return true;
}
