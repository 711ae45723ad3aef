/*
 * Opens the settings dialogs that belong to the main frame's command ids and, after the general
 * settings, brings the open window in line with what was stored. The handlers are registered once
 * and run later, each building its dialog on the stack and blocking in DoModal. Two of them start
 * from the domain list's selection: one works out a TLD from the name, the other finds a
 * registrar's whois server from the document, the server table and the registrar defaults. Both
 * hand the result to the same whois dialog, whose mode tells it which of the two it was given.
 */
#include "views/frame/CMainFrame.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "lookup/WhoisServerTable.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "services/RegistrarName.h"
#include "shell/CommandRegistry.h"
#include "views/domainlist/CDomainListView.h"
#include "views/settings/CGenericSetupDlg.h"
#include "views/settings/CPopWhoisDlg.h"
#include "views/settings/CWhoisSetupDlg.h"

namespace Col = DomainTableColumns;

// Only stores the handlers; no dialog opens here. The lambdas capture this, so the frame must
// still exist whenever a command runs. The ids are those of MainCommandTable(), which decides when
// each command is enabled.
void CMainFrame::registerSettingsCommands()
{
    CommandRegistry& c = commands();
    c.setHandler(2208, [this] {
        // Reads the stored value anew on each call, so the same lambda serves before and after the
        // dialog. A missing value counts as 0, ribbon off.
        const auto useRibbon = [] {
            return GetProfileInt(kSettingsSection, QStringLiteral("Use Ribbon"), 0) != 0;
        };
        // Must be read before the dialog runs, since the dialog may store a new value.
        const bool ribbonBefore = useRibbon();
        CGenericSetupDlg dialog(this);
        dialog.DoModal();
        // The result of DoModal is not looked at, so the list reloads its colors and font however
        // the dialog was closed.
        if (m_listView) {
            m_listView->LoadRowColors(false);
            m_listView->LoadColorsAndFont(true);
        }
        // The ribbon is applied only on a real change: stored 0 before and 1 after gives true !=
        // false and applies it, while 1 before and 1 after leaves the bars alone.
        if (useRibbon() != ribbonBefore)
            ApplyRibbonSetting();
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
        // The null test comes first, so a missing list ends the command before it is asked for a
        // cell.
        if (!m_listView || !m_listView->GetSelectedCellText(Col::Domain, domain) ||
            domain.isEmpty())
            return;
        QString base;
        QString tld;
        // The table knows endings of more than one label. Without a table, or when it knows no
        // ending of the name, the text after the last dot is taken: "example.co.uk" then gives
        // "uk", and a name without a dot gives the whole name. The base part is not used.
        if (const auto table = WhoisServerTable::current();
            !table || !table->SplitDomainAtKnownTld(domain, base, tld))
            tld = domain.section(u'.', -1);
        CWhoisSetupDlg dialog(this);
        dialog.mode = CWhoisSetupDlg::TldMode;
        dialog.selectedTld = tld;
        dialog.DoModal();
    });
    c.setHandler(32852, [this] { OnRegistrarWhoisSettings(); });
}

void CMainFrame::OnRegistrarWhoisSettings()
{
    // Read from the document: the list may show neither column.
    CKestravaDoc* doc = document();
    // The list's row number is used below as the document's row number, so the two must count rows
    // alike. Without a list it is -1, which the next test turns away.
    const int row = m_listView ? m_listView->GetSingleSelection() : -1;
    QString domain;
    if (!doc || row < 0 || !doc->GetCellDisplayText(row, Col::Domain, domain) ||
        domain.trimmed().isEmpty())
        return;
    domain = domain.trimmed();
    const auto table = WhoisServerTable::current();
    // Stays empty when there is no table; the comparison further down then never matches, because
    // server is not empty by that point.
    const QString registryServer = table ? table->GetWhoisServerForDomain(domain) : QString();
    const QString profile = doc->GetDomainCell(domain, Col::ApiProfile).trimmed();
    QString server;
    doc->GetCellDisplayText(row, Col::WhoisServer, server);
    server = server.trimmed();
    // The whois server in the row wins. The default of the registrar named in the API profile is
    // only a fallback, and a domain with neither ends at the message below.
    if (server.isEmpty() && !profile.isEmpty())
        server = GetRegistrarDefaultWhoisServer(profile);
    MessagePrompter& prompter = UiServices::prompter();
    if (server.isEmpty()) {
        prompter.showMessage(QStringLiteral("This domain has not been looked up yet.\nYou can do "
                                            "an 'advanced settings' only after doing a whois "
                                            "lookup."),
                             QString(), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    // Host names are compared without regard to case, so "WHOIS.EXAMPLE.NET" and
    // "whois.example.net" count as one server. Editing it here would change the registry's own
    // server, which the TLD settings cover.
    if (server.compare(registryServer, Qt::CaseInsensitive) == 0) {
        prompter.showMessage(QStringLiteral("This domain doesn't seem to have a separate registrar "
                                            "whois server.\nPlease use the 'basic whois "
                                            "settings' instead."),
                             QString(), MessageButtons::Ok, MessageIcon::Information);
        return;
    }
    CWhoisSetupDlg dialog(this);
    dialog.mode = CWhoisSetupDlg::ServerMode;
    dialog.server = server;
    dialog.DoModal();
}
