/*
 * Runs two set-up commands of the main frame whose results feed the lookup engine: alert settings,
 * which the engine and list pick up afterwards, and the import of domain lists from registrar
 * accounts. Both dialogs are modal, so the follow-up steps see what was chosen. The engine, list
 * and document may each be absent, and the steps that need them are then left out.
 */
#include "views/frame/CMainFrame.h"

#include "domaindata/CKestravaDoc.h"
#include "lookup/LookupEngine.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "services/RegistrarName.h"
#include "views/adding/CRegistrarSelectDlg.h"
#include "views/domainlist/CDomainListView.h"
#include "views/settings/CAlertsSetupDlg.h"
#include "views/settings/CGenericSetupDlg.h"

void CMainFrame::OnSetupAlerts()
{
    CAlertsSetupDlg dialog(this, workerMailbox());
    dialog.DoModal();
    // The scan intervals and the expiry highlight may have changed.
    if (m_engine)
        m_engine->LoadAutoscanSettings();
    // Repainting is enough here, as the rows themselves have not changed.
    if (m_listView)
        m_listView->RedrawVisibleRows();
}

void CMainFrame::OnImportFromRegistrars()
{
    CKestravaDoc* doc = document();
    // Taken before any dialog opens, so the domain lists are queued for the group that was current
    // when the command started. It is empty without a document.
    const QString marker = doc ? doc->GetCurrentGroupName() : QString();
    QStringList configured;
    // The message does not end the command: the selection dialog still opens, and its
    // openApiSettings callback leads to the settings the message asks for.
    if (GetConfiguredRegistrars(configured) == 0)
        UiServices::prompter().showMessage(
            tr("You have not yet configured the registrar API settings.\n\nPlease do so using "
               "the 'Registrar API Settings' button first."),
            QString(), MessageButtons::Ok, MessageIcon::Information);
    CRegistrarSelectDlg dialog(this);
    dialog.registrars = configured;
    // Capturing the local dialog by reference works because the callback is held by that same
    // dialog and runs while it is open.
    dialog.openApiSettings = [&dialog] {
        CGenericSetupDlg settings(&dialog);
        settings.registrarApiMode = true;
        settings.DoModal();
    };
    if (dialog.DoModal() != QDialog::Accepted || !m_engine)
        return;
    // Goes through the dialog's list as it stands after OK, not through configured.
    for (const QString& registrar : dialog.registrars)
        m_engine->QueueApiDomainList(registrar, marker);
}
