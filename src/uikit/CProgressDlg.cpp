#include "uikit/CProgressDlg.h"

#include "foundation/HiddenText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

/// The window that the dialog keeps from taking input: the top-level window
/// of the parent, else the application's main window.
QWidget* safeOwner(QWidget* parent)
{
    if (parent)
        return parent->window();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

CProgressDlg::CProgressDlg()
    : m_status(new QLabel(this)), m_percent(new QLabel(QStringLiteral(" 0 %"), this)),
      m_bar(new QProgressBar(this))
{
    m_status->setTextFormat(Qt::PlainText);
    m_percent->setTextFormat(Qt::PlainText);
    m_bar->setRange(m_lower, m_upper);
    m_bar->setValue(m_lower);
    m_bar->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Enter must not reach Cancel: no button is the default.
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    m_cancelButton->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &CProgressDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_percent);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

CProgressDlg::~CProgressDlg()
{
    DestroyWindow();
}

bool CProgressDlg::Create(QWidget* parent)
{
    // Application-modal rather than a child of the owner: the owner refuses
    // input while the dialog is up, and a stack-held dialog never depends on
    // the owner's lifetime.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(GetProductTitle());
    adjustSize();
    if (QWidget* owner = safeOwner(parent))
        move(owner->geometry().center() - rect().center());
    show();
    m_created = isVisible();
    return m_created;
}

int CProgressDlg::SetPos(int pos)
{
    PumpMessages();
    return ShowPos(pos);
}

int CProgressDlg::ShowPos(int pos)
{
    const int before = m_bar->value();
    m_bar->setValue(qBound(m_lower, pos, m_upper));
    UpdatePercent(pos);
    return before;
}

void CProgressDlg::SetStatusText(const QString& text)
{
    m_status->setText(text);
}

void CProgressDlg::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProgressDlg::UpdatePercent(int pos)
{
    int percent = (pos - m_lower) * 100 / (m_upper - m_lower);
    if (percent != 100)
        percent %= 100;
    const QString text = QString::number(percent) + QLatin1Char('%');
    if (m_percent->text() != text)
        m_percent->setText(text);
}

bool CProgressDlg::TakeCancel()
{
    const bool was = m_cancel;
    m_cancel = false;
    return was;
}

void CProgressDlg::DestroyWindow()
{
    if (!m_created)
        return;
    m_created = false;
    hide();
}

QString CProgressDlg::percentText() const
{
    return m_percent->text();
}

QString CProgressDlg::statusText() const
{
    return m_status->text();
}

int CProgressDlg::position() const
{
    return m_bar->value();
}

void CProgressDlg::reject()
{
    m_cancel = true;
}

void CProgressDlg::accept() {}

void CProgressDlg::closeEvent(QCloseEvent* event)
{
    // The window's close box asks to cancel, like the Cancel button; only
    // the caller ends the dialog.
    m_cancel = true;
    event->ignore();
}

void CProgressDlg::SetCancelText(const QString& text)
{
    m_cancelButton->setText(text);
}
