#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

/// How a word count compares with the chosen number; stored as
/// "Settings"/"CompareMode".
enum class CompareMode
{
    LessThan = 0,
    EqualTo = 1,
    MoreThan = 2,
};

/// The combo texts of the comparisons, in the order of the values.
QStringList CompareModeTexts();

/// Asks for a word-count comparison and a number from 1 to 10. The caller
/// fills the public members, runs DoModal and, after QDialog::Accepted,
/// uses `comparison` and `numberIndex + 1`.
class CNumberSelectDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CNumberSelectDlg)

public:
    explicit CNumberSelectDlg(QWidget* parent = nullptr);
    ~CNumberSelectDlg() override;

    /// Empty keeps the dialog's own caption and prompt.
    QString caption;
    QString prompt;
    /// -1 lets the user choose; 0..2 fixes the comparison.
    int fixedComparison = -1;
    int comparison = 0;
    int numberIndex = 1;

    void OnInitDialog();
    /// Reads the combos, stores both choices and closes with OK.
    void OnOK();
    int DoModal();

    QComboBox* numberCombo() const { return m_number; }
    QComboBox* comparisonCombo() const { return m_comparison; }
    QLabel* promptLabel() const { return m_prompt; }

    void accept() override { OnOK(); }

private:
    QLabel* m_prompt;
    QComboBox* m_number;
    QComboBox* m_comparison;
};
