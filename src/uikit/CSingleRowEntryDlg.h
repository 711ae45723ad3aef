#pragma once

#include <QDialog>

class CPersistentComboBox;
class QLabel;

/// Asks for one line of text in a combo box that remembers earlier entries
/// in the profile section named by the caption, so each caller with its
/// own caption has its own history. An empty line keeps the dialog open;
/// "<clear>" deletes the history and keeps it open too.
class CSingleRowEntryDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CSingleRowEntryDlg)

public:
    static constexpr int kMaxEntries = 100;

    explicit CSingleRowEntryDlg(QWidget* parent = nullptr);
    ~CSingleRowEntryDlg() override;

    /// Empty takes the dialog's own caption.
    QString caption;
    bool trim = true;
    QString text;
    /// Empty keeps the dialog's own prompt.
    QString prompt;

    void OnInitDialog();
    /// Closes with OK only when the combo box accepts the text.
    void OnOK();
    int DoModal();

    CPersistentComboBox* combo() const { return m_combo; }
    QString promptText() const;

    void accept() override { OnOK(); }

private:
    QLabel* m_prompt;
    CPersistentComboBox* m_combo;
};
