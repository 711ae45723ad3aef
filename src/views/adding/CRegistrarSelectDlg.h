#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

/// "Select Registrars": the configured registrar accounts as a check list.
/// Each check is remembered in "Registrar API Get"; on OK `registrars`
/// holds the checked ones, in list order. Cancel writes and hands back
/// nothing.
class CRegistrarSelectDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CRegistrarSelectDlg)

public:
    explicit CRegistrarSelectDlg(QWidget* parent = nullptr);
    ~CRegistrarSelectDlg() override;

    /// Filled by the caller before DoModal; after OK the checked registrars.
    QStringList registrars;
    /// Opens the registrar API settings; the button is disabled without it.
    std::function<void()> openApiSettings;

    void OnInitDialog();
    int DoModal();
    void OnOK();
    void OnSelectAll();
    /// The settings, then the configured registrars listed afresh.
    void OnRegistrarApiSettings();

    QListWidget* checkList() const { return m_list; }
    QCheckBox* selectAllBox() const { return m_selectAll; }
    QPushButton* apiSettingsButton() const { return m_settings; }

    void accept() override { OnOK(); }

private:
    void fillList();

    QListWidget* m_list;
    QCheckBox* m_selectAll;
    QPushButton* m_settings;
};
