#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

/// A resizable dialog in which the user types a list of words or lines and,
/// unless hidden, chooses where a word must stand. The caller fills the
/// public members, runs DoModal and reads them back after QDialog::Accepted.
class CMultiRowEntryDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMultiRowEntryDlg)

public:
    /// Position modes besides a fixed WordPosition (0..4).
    static constexpr int kFreeChoice = -1;
    static constexpr int kFixedStart = -2;
    static constexpr int kFixedEnd = -3;
    static constexpr int kStartOrEndChoice = -4;
    static constexpr int kMaxTextLength = 20971520;

    explicit CMultiRowEntryDlg(QWidget* parent = nullptr);
    ~CMultiRowEntryDlg() override;

    QString caption;
    QString prompt;
    bool hidePosition = false;
    int positionMode = kFreeChoice;
    /// Shows the text without allowing changes; Cancel reads "Close".
    bool readOnly = false;
    /// Starts as "Settings"/"Word Position".
    int wordPosition = 0;
    /// Lines separated by CR LF.
    QString text;

    /// Fills the controls from the members and restores the placement.
    void OnInitDialog();
    /// Reads the controls, stores the word position and closes with OK.
    void OnOK();
    /// OnInitDialog, then the modal loop.
    int DoModal();

    QComboBox* positionCombo() const { return m_positionCombo; }
    QPlainTextEdit* textBox() const { return m_textBox; }
    QLabel* positionLabel() const { return m_positionLabel; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void accept() override { OnOK(); }
    void done(int result) override;

private:
    void applyPositionMode();

    QLabel* m_prompt;
    QPlainTextEdit* m_textBox;
    QLabel* m_positionLabel;
    QComboBox* m_positionCombo;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
