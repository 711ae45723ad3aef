#pragma once

#include <QDialog>

class CPersistentComboBox;
class QLabel;

/// Asks for the short name the domain list shows instead of a registrar's
/// name; earlier aliases are offered in the box.
class CRegAliasDlg : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CRegAliasDlg)

public:
    explicit CRegAliasDlg(QWidget* parent = nullptr);
    ~CRegAliasDlg() override;

    /// Fills the controls from `registrar` and `alias` and shows the dialog.
    int DoModal();

    QString registrar;
    QString alias;

    CPersistentComboBox& aliasBox() { return *m_alias; }
    QString shownRegistrar() const;

private:
    void OnInitDialog();
    void OnOK();

    QLabel* m_name;
    CPersistentComboBox* m_alias;
};
