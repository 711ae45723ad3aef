/*
 * Gives tool windows a life in which closing only hides them. A subclass's CreateModeless calls
 * CreateAndShow, which fills the window once, restores its placement and shows it. Later the close
 * box, Escape and minimising all arrive at reject, which saves the placement under the window
 * title and hides.
 */
#include "uikit/CModelessDlg.h"

#include "uikit/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>

CModelessDlg::CModelessDlg(QWidget* parent) : QDialog(parent)
{
    setModal(false);
    setSizeGripEnabled(true);
}

CModelessDlg::~CModelessDlg()
{
    // A window that was never created has no placement worth storing.
    if (m_created)
        SavePlacement();
}

bool CModelessDlg::CreateModeless(QWidget*, bool, int)
{
    return false;
}

void CModelessDlg::SetStatusText(const QString& text)
{
    SetStatusLine(text);
}

bool CModelessDlg::CreateAndShow(QWidget* owner, bool show)
{
    if (m_created)
        return false;
    // The one-argument setParent would clear the window flags and embed the dialog in its owner;
    // passing Qt::Dialog keeps it a separate window.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags() | Qt::Dialog);
    if (!m_icon.isNull())
        setWindowIcon(m_icon);
    // Set before the hooks run, so a nested CreateAndShow from one of them returns false.
    m_created = true;
    InitContent();
    OnCreated();
    // Comes after the hooks because the title they may set is the key of the stored placement.
    RestorePlacement();
    setVisible(show);
    return true;
}

void CModelessDlg::RestorePlacement()
{
    RestoreWindowPlacement(*this, windowTitle());
}

void CModelessDlg::SavePlacement()
{
    SaveWindowPlacement(*this, windowTitle());
}

void CModelessDlg::SetStatusLine(const QString& text)
{
    if (m_statusLine)
        m_statusLine->setText(text);
}

void CModelessDlg::CreateStatusLine()
{
    if (m_statusLine)
        return;
    m_statusLine = new QLabel(this);
    m_statusLine->setTextFormat(Qt::PlainText);
    LayoutStatusLine();
}

void CModelessDlg::reject()
{
    SavePlacement();
    hide();
}

void CModelessDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Minimising hides the window as Close does; it is shown again normal.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // Queued so that the state changes only after Qt has finished handling this event.
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                reject();
            },
            Qt::QueuedConnection);
    }
}

void CModelessDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutStatusLine();
}

void CModelessDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from closing the window.
    event->ignore();
    reject();
}

void CModelessDlg::LayoutStatusLine()
{
    if (!m_statusLine)
        return;
    const QRect r = rect();
    // For a 400 by 300 window, right is 399 and bottom 299, which gives x 12, y 277, width 339 and
    // height 18.
    m_statusLine->setGeometry(r.left() + 12, r.bottom() - 22, (r.right() - 48) - (r.left() + 12),
                              18);
    update();
}
