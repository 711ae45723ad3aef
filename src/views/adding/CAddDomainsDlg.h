#pragma once

#include <QDialog>
#include <QStringList>

class CTLDCheckListBox;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

/// The "Add Domains" dialog: names typed one per line (or separated by
/// blanks), and the ticked TLDs that the caller joins to names without a
/// dot.
class CAddDomainsDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAddDomainsDlg)

public:
    static constexpr int kMaxNamesLength = 0x100000;

    explicit CAddDomainsDlg(QWidget* parent = nullptr);
    ~CAddDomainsDlg() override;

    /// The ticked TLDs, filled by OK.
    QStringList tlds;
    bool checkAll = false;
    QString names;
    /// Starts as "Settings"/"Enable IDN Support".
    bool idnSupport = true;

    void OnInitDialog();
    /// Stores the IDN switch and the ticks; refuses bare names without a
    /// ticked TLD.
    void OnOK();
    void OnCheckAll();
    int DoModal();

    CTLDCheckListBox* checkList() const { return m_checkList; }
    QPlainTextEdit* namesEdit() const { return m_namesEdit; }
    QCheckBox* checkAllBox() const { return m_checkAllBox; }
    QCheckBox* idnBox() const { return m_idnBox; }
    QPushButton* editListButton() const { return m_editList; }

    void accept() override { OnOK(); }

private:
    QPlainTextEdit* m_namesEdit;
    CTLDCheckListBox* m_checkList;
    QCheckBox* m_checkAllBox;
    QPushButton* m_editList;
    QCheckBox* m_idnBox;
};
