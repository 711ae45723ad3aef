#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/// The About box: the product title, the logo, the built-in texts about the
/// product, the build date, "Check For Updates" (opens the update page and
/// leaves the box open) and OK. It paints three bands of the palette's
/// window, button and highlight colours and can be dragged by its body.
class CCustomAboutDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CCustomAboutDlg)

public:
    static constexpr int kCheckForUpdates = 1153;

    explicit CCustomAboutDlg(QWidget* parent = nullptr);
    ~CCustomAboutDlg() override;

    /// The text of one of the dialog's fields: 1044 build date, 1150 title,
    /// 1152 about text, 1039 name line, 1040 second line.
    QString fieldText(int controlId) const;
    QPushButton* updatesButton() const { return m_updates; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* addField(int controlId, const QString& text);

    QPushButton* m_updates = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
