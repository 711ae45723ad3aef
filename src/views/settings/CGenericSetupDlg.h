#pragma once

#include "uikit/propertygrid/PropertyGridHandler.h"

#include <QDialog>

#include <memory>

class CXTPPropertyGridEx;
class ProfileStore;
class QPushButton;

/// "Generic Application Settings": the general settings in one property
/// grid. Every change is written to the profile at once; there is nothing
/// to cancel. In registrar-API mode only the whois overrides and the
/// registrar credentials are shown.
class CGenericSetupDlg final : public QDialog, public PropertyGridHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGenericSetupDlg)

public:
    /// `store` is the application profile (the process's when null).
    explicit CGenericSetupDlg(QWidget* parent = nullptr,
                              std::shared_ptr<ProfileStore> store = nullptr);
    ~CGenericSetupDlg() override;

    /// Set before DoModal.
    bool registrarApiMode = false;

    int DoModal();
    CXTPPropertyGridEx* grid() const { return m_grid; }
    /// Builds the grid from the profile (run when the dialog opens).
    void OnInitDialog();

protected:
    void OnGridValueChanged(PropertyGridItem* item) override;
    void done(int result) override;

private:
    void buildGrid();
    void showCustomColourItems();

    std::shared_ptr<ProfileStore> m_store;
    CXTPPropertyGridEx* m_grid;
    QPushButton* m_close;
    bool m_initialised = false;
};
