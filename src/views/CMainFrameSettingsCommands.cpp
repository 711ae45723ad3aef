/*
 * Binds the settings commands to modal dialogs that are created on the stack for each run. Two of
 * them first read a cell of the selected row and open the whois setup at that TLD or server;
 * without a list or a usable cell text they return before any dialog appears. Mode and target are
 * set before DoModal.
 */
#include "views/CMainFrame.h"

#include "domaindata/DomainTableColumns.h"
#include "lookup/WhoisServerTable.h"
#include "shell/CommandRegistry.h"
#include "views/CDomainListView.h"
#include "views/CGenericSetupDlg.h"
#include "views/CPopWhoisDlg.h"
#include "views/CWhoisSetupDlg.h"

namespace Col = DomainTableColumns;

void CMainFrame::registerSettingsCommands()
{
    CommandRegistry& c = commands();
    c.setHandler(2208, [this] {
        CGenericSetupDlg dialog(this);
        dialog.DoModal();
        // Runs however the dialog was closed; the first load passes false, so that only the second
        // asks for a redraw.
        if (m_listView) {
            m_listView->LoadRowColors(false);
            m_listView->LoadColorsAndFont(true);
        }
    });
    c.setHandler(32915, [this] {
        CPopWhoisDlg dialog(this);
        dialog.DoModal();
    });
    c.setHandler(32853, [this] {
        CWhoisSetupDlg dialog(this);
        dialog.DoModal();
    });
    // The selected domain's TLD, or its registrar's whois server.
    c.setHandler(32851, [this] {
        QString domain;
        if (!m_listView || !m_listView->GetSelectedCellText(Col::Domain, domain) ||
            domain.isEmpty())
            return;
        QString base;
        QString tld;
        // Without a table or a known TLD the last label is used, so "example.co.uk" gives "uk".
        if (const auto table = WhoisServerTable::current();
            !table || !table->SplitDomainAtKnownTld(domain, base, tld))
            tld = domain.section(u'.', -1);
        CWhoisSetupDlg dialog(this);
        dialog.mode = CWhoisSetupDlg::TldMode;
        dialog.selectedTld = tld;
        dialog.DoModal();
    });
    c.setHandler(32852, [this] {
        QString whoisServer;
        if (!m_listView || !m_listView->GetSelectedCellText(Col::WhoisServer, whoisServer) ||
            whoisServer.trimmed().isEmpty())
            return;
        CWhoisSetupDlg dialog(this);
        dialog.mode = CWhoisSetupDlg::ServerMode;
        dialog.server = whoisServer.trimmed();
        dialog.DoModal();
    });
}
