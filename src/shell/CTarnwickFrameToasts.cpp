// The toasts of the main frame.
#include "shell/CTarnwickFrame.h"

#include "foundation/DateHelpers.h"
#include "foundation/HiddenText.h"
#include "foundation/OpenUrlInBrowser.h"
#include "foundation/SiteLinks.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "shell/CToastWindow.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

constexpr int kToastShowMs = 3000;
constexpr int kToastFadeMs = 500;

/// The bottom-right corner of the screen's work area, where toasts start.
QPoint screenCorner(const QWidget& near)
{
    // QRect::bottomRight() is the last pixel inside the area, so one is added to get the corner
    // just outside it. A work area of 1920 by 1040 at the origin gives (1920, 1040), not (1919,
    // 1039).
    const QScreen* screen = near.screen() ? near.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().bottomRight() + QPoint(1, 1) : QPoint(1024, 768);
}

} // namespace

// Shows the toast unless the last one shown here is less than minimumMinutes old. Only a toast
// really shown moves m_lastToast, so refused calls do not lengthen the wait. ShowPopup called
// directly neither checks nor changes that time.
bool CTarnwickFrame::ShowNotification(const QString& heading, const QString& text,
                                      int minimumMinutes)
{
    const OleDateTime now = UiServices::clock().now();
    if (IsUsableDate(m_lastToast)) {
        // Days held as a fraction can come out a hair short, so the seconds are rounded before
        // whole minutes are cut off. 150 seconds count as 2 minutes: refused for a minimum of 3,
        // shown for 2.
        const double seconds = std::round(now.daysSince(m_lastToast) * 86400.0);
        const long long minutes = static_cast<long long>(seconds) / 60;
        if (minutes < minimumMinutes)
            return false;
    }
    ShowPopup(heading, text);
    m_lastToast = now;
    return true;
}

void CTarnwickFrame::ShowPopup(const QString& heading, const QString& text)
{
    auto* toast = new CToastWindow(GetProductTitle(), heading, text, this);
    // Has to be set before StackPopup, which places whatever toast this points to.
    m_currentToast = toast;
    connect(toast, &CToastWindow::itemClicked, this,
            [this, toast](int item) { OnPopupNotify(1, toast, item); });
    connect(toast, &CToastWindow::closed, this, [this, toast] { OnPopupNotify(2, toast); });
    connect(toast, &CToastWindow::moved, this, [this, toast] { OnPopupNotify(3, toast); });
    StackPopup(CToastWindow::kWidth, CToastWindow::kHeight);
    toast->showFor(kToastShowMs + kToastFadeMs);
    m_toasts.push_back(toast);
}

// Puts the current toast at the start corner and lifts it until it overlaps no other. The corner
// (-1, -1) stands for no remembered place; otherwise stacking starts where the user last dropped a
// toast.
void CTarnwickFrame::StackPopup(int width, int height)
{
    if (!m_currentToast)
        return;
    QPoint corner = m_toastPosition != QPoint(-1, -1) ? m_toastPosition : screenCorner(*this);
    const QSize size(width, height);
    bool moved = true;
    while (moved) {
        moved = false;
        const QRect mine(corner - QPoint(width, height), size);
        for (const QPointer<CToastWindow>& other : m_toasts) {
            if (!other || other == m_currentToast)
                continue;
            const QRect theirs = other->geometry();
            if (theirs.intersects(mine)) {
                // The bottom edge moves to the top of the toast in the way: from 1040 to 966 for a
                // height of 74. The scan then restarts, as the new place may hit a toast already
                // passed. Each step goes strictly upwards, so the loop ends.
                corner.setY(theirs.top());
                moved = true;
                break;
            }
        }
    }
    m_currentToast->setPosition(corner);
}

int CTarnwickFrame::OnPopupNotify(int code, CToastWindow* toast, int item)
{
    switch (code) {
    case 1:
        if (item == CToastWindow::kTitleItem) {
            OpenUrlInBrowser(GetCHomePageUrl());
        } else if (item > 0) {
            CTarnwickFrame* main = mainFrame() ? mainFrame() : this;
            main->PostCommand(item);
        }
        // close() raises closed(), so case 2 runs inside this call and the toast has already left
        // m_toasts when it returns.
        toast->close();
        break;
    case 2:
        std::erase_if(m_toasts, [toast](const QPointer<CToastWindow>& t) { return t == toast; });
        if (m_currentToast == toast)
            m_currentToast = nullptr;
        // The toast is still inside its own closeEvent here, so it may only be deleted later, from
        // the event loop.
        toast->deleteLater();
        break;
    case 3:
        // Only a drag by the user leads here, as setPosition does not emit moved(). The place is a
        // bottom-right corner, which StackPopup can use directly.
        m_toastPosition = toast->position();
        break;
    default:
        break;
    }
    return 1;
}
