#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;

/// A modeless, resizable tool window: created once on demand, hidden
/// instead of closed (Close, Escape and minimising all hide it), with its
/// size and place kept under its caption and an optional status line along
/// its bottom edge.
class CModelessDlg : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CModelessDlg)

public:
    explicit CModelessDlg(QWidget* parent = nullptr);
    ~CModelessDlg() override;

    /// Creates the window; the base creates nothing. A subclass calls
    /// CreateAndShow. The third argument is ignored.
    virtual bool CreateModeless(QWidget* owner, bool show, int unused);
    virtual void OnCreated() {}
    /// Fills the window once, right after it was created.
    virtual bool InitContent() { return true; }
    // Four extension points kept in their place among the virtual
    // operations; the base answers no and nothing calls them yet.
    virtual bool ReservedHook1() { return false; }
    virtual bool ReservedHook2(const QString&, const QString&, const QString&, const QString&, int)
    {
        return false;
    }
    virtual bool ReservedHook3(const QString&, const QString&, const QString&) { return false; }
    virtual void ReservedHook4(int, int) {}
    virtual void SetStatusText(const QString& text);

    /// Makes the window a tool window of the owner, fills it, restores its
    /// placement and shows or hides it. False when it already existed.
    bool CreateAndShow(QWidget* owner, bool show);
    bool isCreated() const { return m_created; }
    void RestorePlacement();
    void SavePlacement();
    /// Sets the status line's text; nothing without a status line.
    void SetStatusLine(const QString& text);
    /// Gives the window a status line (a subclass that wants one).
    void CreateStatusLine();
    QLabel* statusLine() const { return m_statusLine; }
    void setWindowIconOnCreate(const QIcon& icon) { m_icon = icon; }

    /// Close, Escape and the title bar's close box: keep the placement and
    /// hide; the window lives on.
    void reject() override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LayoutStatusLine();

    QIcon m_icon;
    QLabel* m_statusLine = nullptr;
    bool m_created = false;
};
