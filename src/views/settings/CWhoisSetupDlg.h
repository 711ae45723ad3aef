#pragma once

#include "uikit/propertygrid/PropertyGridHandler.h"

#include <QDialog>

#include <memory>

class CXTPPropertyGridEx;
class ProfileStore;
class QLineEdit;
class QListWidget;
class QPushButton;
class WhoisServerSettings;
class WhoisServerTable;

/// "Domain Whois Setup": the TLD list with each TLD's RDAP address and
/// whois server, and the settings of that server, in a property grid.
/// Every change is written to the whois setup at once and the grid is
/// read again, so it shows what lookups will use.
///
/// Modes: the editor (TLD list, add and delete), one TLD (the caller sets
/// `selectedTld`), one whois server (the caller sets `server`; the server
/// and its RDAP address cannot be changed there).
class CWhoisSetupDlg final : public QDialog, public PropertyGridHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CWhoisSetupDlg)

public:
    enum Mode
    {
        EditorMode = 0,
        TldMode = 1,
        ServerMode = 2,
    };

    /// `store` is the whois setup (the current whois profile's when null).
    explicit CWhoisSetupDlg(QWidget* parent = nullptr,
                            std::shared_ptr<ProfileStore> store = nullptr);
    ~CWhoisSetupDlg() override;

    int mode = EditorMode;
    QString server;
    QString selectedTld;

    int DoModal();
    void OnInitDialog();
    /// Fills the grid from the settings of the current TLD or server.
    void LoadServerSettings();
    void OnAddTld();
    void OnDeleteTld();
    void OnTldSelChange();

    CXTPPropertyGridEx* grid() const { return m_grid; }
    QListWidget* tldList() const { return m_list; }
    QLineEdit* newTldEdit() const { return m_newTld; }

protected:
    void OnGridValueChanged(PropertyGridItem* item) override;
    void done(int result) override;

private:
    void buildGrid();
    /// The current server and RDAP address; `byTld` decides by whether a
    /// TLD is set rather than by the mode.
    void currentServer(bool byTld, QString& whoisServer, QString& rdapAddress) const;
    void fillTldList();
    void selectTld(int row);

    std::shared_ptr<ProfileStore> m_store;
    std::shared_ptr<WhoisServerTable> m_table;
    std::unique_ptr<WhoisServerSettings> m_settings;
    QListWidget* m_list;
    CXTPPropertyGridEx* m_grid;
    QLineEdit* m_newTld;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_close;
    bool m_initialised = false;
};
