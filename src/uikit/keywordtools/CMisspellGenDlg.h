#pragma once

#include <QDialog>

class QCheckBox;

/// Asks which kinds of misspelling to make; each choice is remembered.
class CMisspellGenDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMisspellGenDlg)

public:
    explicit CMisspellGenDlg(QWidget* parent = nullptr);
    ~CMisspellGenDlg() override;

    int duplicateChars = 1;
    int swappedChars = 1;
    int missingChars = 1;
    int qwertyErrors = 1;

    void OnInitDialog();
    /// Reads the four boxes, stores them and closes with OK.
    void OnOK();
    int DoModal();

    QCheckBox* duplicateBox() const { return m_duplicate; }
    QCheckBox* swappedBox() const { return m_swapped; }
    QCheckBox* missingBox() const { return m_missing; }
    QCheckBox* qwertyBox() const { return m_qwerty; }

    void accept() override { OnOK(); }

private:
    QCheckBox* m_duplicate;
    QCheckBox* m_swapped;
    QCheckBox* m_missing;
    QCheckBox* m_qwerty;
};
