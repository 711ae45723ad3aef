#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

/// The progress window of long operations that run on the user-interface
/// thread. It does no work itself: the caller's loop sets the position after
/// each item (which keeps the window alive by handling every pending event)
/// and reads the cancel request. Cancel and Escape only raise that request;
/// Enter does nothing; the window closes when the caller destroys it.
///
/// While it is shown the window is application-modal, so the owner refuses
/// keyboard and mouse input and takes it again once the dialog goes, also
/// when the caller leaves early.
class CProgressDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CProgressDlg)

public:
    CProgressDlg();
    ~CProgressDlg() override;

    /// Shows the window centred over the parent's top-level window (the main
    /// window when there is no parent). False when it could not be shown.
    bool Create(QWidget* parent = nullptr);
    /// Handles pending events, moves the bar and refreshes the percent text.
    /// Returns the previous position.
    int SetPos(int pos);
    /// Moves the bar and refreshes the percent text without handling
    /// events; returns the previous position.
    int ShowPos(int pos);
    void SetStatusText(const QString& text);
    /// The text of the Cancel button (for example while a press is not read).
    void SetCancelText(const QString& text);
    /// Handles every pending event of the thread, then returns.
    void PumpMessages();
    /// Shows the position as a percentage of the range: 100 stays 100,
    /// anything else is taken modulo 100.
    void UpdatePercent(int pos);
    /// True once when the user asked to cancel since the last call.
    bool TakeCancel();
    /// Closes the window; the owner takes input again.
    void DestroyWindow();

    bool isCreated() const { return m_created; }
    QString percentText() const;
    QString statusText() const;
    int position() const;

    /// Cancel and Escape: only asks to cancel; the window stays.
    void reject() override;
    /// Enter: does nothing.
    void accept() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_status;
    QLabel* m_percent;
    QProgressBar* m_bar;
    QPushButton* m_cancelButton;
    int m_lower = 0;
    int m_upper = 100;
    bool m_cancel = false;
    bool m_created = false;
};
