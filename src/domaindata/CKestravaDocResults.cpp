// The document's operations that store lookup results into the domain
// table, decide what the domain list shows, and deliver the alerts.

#include "domaindata/CKestravaDoc.h"

#include "domaindata/AlertChannels.h"
#include "domaindata/AlertDispatcher.h"
#include "domaindata/DocumentFrame.h"
#include "domaindata/DomainResultStore.h"
#include "domaindata/WhoisRowStore.h"

namespace {

/// Channels of a document without a main window: nothing is shown or
/// posted, and there is no SMTP password.
class NoAlertChannels final : public AlertChannels
{
public:
    bool hasMainWindow() const override { return false; }
    void showNotification(const QString&, const QString&, int) override {}
    void postToWebScript(const QString&, const QString&) override {}
    QString smtpPassword() const override { return QString(); }
};

} // namespace

void CKestravaDoc::setRegistrarAlias(std::function<QString(const QString&)> alias)
{
    m_rowDisplay.setRegistrarAlias(std::move(alias));
}

// Takes a table row, while the views expect a view index, hence the conversion. Most of the store
// methods below pass this as their change callback.
void CKestravaDoc::rowChanged(int row)
{
    SetModifiedFlag();
    UpdateAllViews(ViewUpdateHint::Row, m_domainData->FindViewIndexOfRow(row));
}

// Needs a known domain and a whois reader; without either, or when the row store returns a
// negative value, nothing is marked or redrawn.
bool CKestravaDoc::StoreWhoisResult(const QString& domain, const QString& reply,
                                    const QString& server, int kind)
{
    const int row = m_domainData->FindDomainRow(domain);
    if (row < 0 || !m_whoisReader)
        return false;
    if (WhoisRowStore(*m_domainData, *m_whoisReader).StoreWhoisText(row, reply, server, kind) < 0)
        return false;
    whoisRowChanged(row, domain);
    // Follows the store and the redraw, so alerts go out after the row holds the new result.
    // StoreWhoisFailure sends none.
    DispatchAlerts(false);
    return true;
}

bool CKestravaDoc::StoreWhoisFailure(const QString& domain, const QString& reason, int kind)
{
    const int row = m_domainData->FindDomainRow(domain);
    if (row < 0 || !m_whoisReader)
        return false;
    if (WhoisRowStore(*m_domainData, *m_whoisReader).StoreWhoisFailure(row, reason, kind) < 0)
        return false;
    whoisRowChanged(row, domain);
    return true;
}

void CKestravaDoc::whoisRowChanged(int row, const QString& domain)
{
    rowChanged(row);
    // The detail area of the selected domain tells how its last lookup went.
    if (domain.compare(m_domainData->GetPivot(), Qt::CaseInsensitive) == 0)
        refreshFrame(DocumentFrame::RefreshAll);
}

// True means that the stored text was parsed again, not that anything was found in it. The row is
// checked here because it comes from the caller and not from a lookup by name.
bool CKestravaDoc::ReparseWhois(int row, const QString& domain, int kind)
{
    if (row < 0 || row >= m_domainData->GetRowCount() || !m_whoisReader)
        return false;
    // Only the low byte counts as the flag: raw bits 0x0101 protect the row, 0x0100 do not.
    if ((m_domainData->GetValue(row, QStringLiteral("Write Protect")).rawBits() & 0xFF) != 0)
        return false;
    WhoisRowStore(*m_domainData, *m_whoisReader).ParseWhoisIntoRow(row, domain, kind);
    UpdateAllViews(ViewUpdateHint::Row, m_domainData->FindViewIndexOfRow(row));
    return true;
}

// Without a reader the result is empty, as it may also be for other reasons, so callers cannot
// tell the cases apart.
QString CKestravaDoc::GetRawWhoisText(const QString& domain, int kind, bool clean)
{
    if (!m_whoisReader)
        return QString();
    return WhoisRowStore(*m_domainData, *m_whoisReader).GetRawWhoisText(domain, kind, clean);
}

// Uses a reader of its own, separate from the one for the table. The update carries the index of
// the finder entry, not a table row.
bool CKestravaDoc::StoreFinderResult(const QString& domain, const QString& reply,
                                     const QString& server)
{
    if (!m_finderReader)
        return false;
    const int index = m_finder.ApplyLookupResult(domain, reply, server, *m_finderReader);
    if (index < 0)
        return false;
    SetModifiedFlag();
    UpdateAllViews(ViewUpdateHint::FinderEntry, index);
    return true;
}

// The pattern of the store methods: a temporary DomainResultStore does the work on the table and
// is given a callback that marks the document and redraws the row. The store's own result goes
// back to the caller.
bool CKestravaDoc::StoreDnsResult(const QString& domain, const QStringList& prefixes,
                                  const QStringList& addresses, const QStringList& reverseNames)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StoreDnsResult(domain, prefixes, addresses, reverseNames);
}

// Unlike rowChanged, the callback ignores the row it is given and looks the domain up again by
// name, so the redraw goes to the row where the domain stands at that moment. The name is captured
// by value.
bool CKestravaDoc::SetDomainValue(const QString& domain, const QString& column,
                                  const OleVariant& value)
{
    return DomainResultStore(*m_domainData,
                             [this, domain](int) {
                                 SetModifiedFlag();
                                 RefreshDomainRow(domain);
                             })
        .SetDomainValue(domain, column, value);
}

// Takes the same path as StoreDnsResult, as do the methods for ping, MX, TTL, zone, Alexa and home
// page results below.
bool CKestravaDoc::StoreIpAddress(const QString& domain, const QString& address)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StoreIpAddress(domain, address);
}

// Looks the row up again by name, as SetDomainValue does.
bool CKestravaDoc::StoreNameServers(const QString& domain, const QStringList& nameServers)
{
    return DomainResultStore(*m_domainData,
                             [this, domain](int) {
                                 SetModifiedFlag();
                                 RefreshDomainRow(domain);
                             })
        .StoreNameServers(domain, nameServers);
}

bool CKestravaDoc::StorePingResult(const QString& domain, int roundTrip)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StorePingResult(domain, roundTrip);
}

bool CKestravaDoc::StoreMxRecords(const QString& domain, const QString& exchangers,
                                  const QString& addresses)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StoreMxRecords(domain, exchangers, addresses);
}

bool CKestravaDoc::StoreTtl(const QString& domain, int ttl)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StoreTtl(domain, ttl);
}

bool CKestravaDoc::StoreZoneData(const QString& domain, const QString& zoneText)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StoreZoneData(domain, zoneText);
}

bool CKestravaDoc::StoreAlexaData(const QString& domain, int rank, int links)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StoreAlexaData(domain, rank, links);
}

bool CKestravaDoc::StoreHomePageCheck(const QString& domain, const QString& page,
                                      const QString& headers, bool storeSize)
{
    return DomainResultStore(*m_domainData, [this](int row) { rowChanged(row); })
        .StoreHomePageCheck(domain, page, headers, storeSize);
}

// Takes an index into the current view, not a table row; the same holds for GetCellDisplayText.
int CKestravaDoc::GetRowState(int viewIndex, const QString& column) const
{
    return m_rowDisplay.GetRowState(*m_domainData, viewIndex, column);
}

// Not const, because producing the text can change stored data. Such a change marks the document
// but sends no view update, which would only make the views ask for the text again.
bool CKestravaDoc::GetCellDisplayText(int viewIndex, const QString& column, QString& text)
{
    bool modified = false;
    const bool shown =
        m_rowDisplay.GetCellDisplayText(*m_domainData, viewIndex, column, text, &modified);
    if (modified)
        SetModifiedFlag();
    return shown;
}

// A new dispatcher is built for each call; what must last between calls lives in the alerts of the
// table and in m_emails, which are passed to it. Without channels the silent ones stand in, so the
// dispatcher never has to deal with a null pointer.
void CKestravaDoc::DispatchAlerts(bool force)
{
    NoAlertChannels none;
    AlertDispatcher(m_domainData->alerts(), m_emails, m_alertChannels ? *m_alertChannels : none)
        .DispatchAlerts(force);
}

// Works on the same m_emails that DispatchAlerts hands over, so both must be called on the same
// document.
void CKestravaDoc::StartPendingEmails()
{
    NoAlertChannels none;
    AlertDispatcher(m_domainData->alerts(), m_emails, m_alertChannels ? *m_alertChannels : none)
        .StartPendingEmails();
}

void CKestravaDoc::ReportAlertDeliveryFailure(const QString& channel, const QString& reason)
{
    NoAlertChannels none;
    AlertDispatcher::ReportDeliveryFailure(m_alertChannels ? *m_alertChannels : none, channel,
                                           reason);
}
