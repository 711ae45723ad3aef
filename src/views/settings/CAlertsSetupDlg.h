#pragma once

#include "uikit/propertygrid/PropertyGridHandler.h"

#include <QDialog>

#include <memory>

class CXTPPropertyGridEx;
class QPushButton;
class WorkerMailbox;

/// "Alerts Setup": the values of "Alert Settings" in a property grid. Every
/// change is written to the profile at once; the dialog has only "Close".
/// It also holds the test mail and the test post to the web script, which
/// report their outcome in a message box.
class CAlertsSetupDlg final : public QDialog, public PropertyGridHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAlertsSetupDlg)

public:
    /// `mailbox` receives the completion of the test post (null: none).
    explicit CAlertsSetupDlg(QWidget* parent = nullptr,
                             std::shared_ptr<WorkerMailbox> mailbox = nullptr);
    ~CAlertsSetupDlg() override;

    void OnInitDialog();
    int DoModal();

    /// Sends a test mail with the saved delivery settings and waits for it
    /// (about 30 seconds at most) under a progress window.
    void OnTestEmail();
    /// Posts a test text to the saved web script.
    void OnTestWebScript();
    /// Hands the item of that caption to the change handler, as if the user
    /// had changed it, so its value is written and its dependants follow it.
    void ApplyAlertSwitch(const QString& caption);

    CXTPPropertyGridEx* grid() const { return m_grid; }
    QPushButton* testEmailButton() const { return m_testEmail; }
    QPushButton* testWebScriptButton() const { return m_testWebScript; }

    /// The body of the test post: the variable, "=" and a fixed text, each
    /// blank written as "%20".
    static QString TestWebScriptBody(const QString& variable, bool utf8);

protected:
    void OnGridValueChanged(PropertyGridItem* item) override;
    void done(int result) override;

private:
    void buildGroups();

    CXTPPropertyGridEx* m_grid;
    QPushButton* m_testEmail;
    QPushButton* m_testWebScript;
    std::shared_ptr<WorkerMailbox> m_mailbox;
};
