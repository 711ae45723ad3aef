/*
 * Writes the results of network lookups into the row FindDomainRow gives for a domain name;
 * without such a row no cell is written and the call returns false. The cells are written first
 * and finish comes after them, so the owner's callback sees the complete row. Whether an address
 * changed is judged against the old cells, which therefore have to be read before the new ones are
 * written. Failure alerts for ping and home page are queued ahead of the row search, the DNS
 * change alert after the row is stored.
 */
#include "domaindata/DomainResultStore.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/CellDate.h"
#include "domaindata/DomainChangeLog.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/DateHelpers.h"
#include "foundation/DateParser.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "foundation/UrlHelpers.h"
#include "platform/Clock.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

namespace Col = DomainTableColumns;

namespace {

OleDateTime now()
{
    return UiServices::clock().now();
}

// A setting that was never stored reads as 0, so an alert stays off until it is switched on.
bool alertEnabled(const char* key)
{
    return GetProfileInt(QStringLiteral("Alert Settings"), QLatin1String(key), 0) != 0;
}

// Scripts, comments and styles are cut out first, so that a title tag quoted inside one of them is
// not taken for the page's own. The page comes by value: the cutting works on a copy, and the
// caller can still measure the full text.
QString pageTitle(QString page)
{
    RemoveBlocks(page, QStringLiteral("<script"), QStringLiteral("</script>"));
    RemoveBlocks(page, QStringLiteral("<!--"), QStringLiteral("-->"));
    RemoveBlocks(page, QStringLiteral("<style"), QStringLiteral("</style>"));
    QString title;
    QString description;
    GetPageTitleAndDescription(page, title, description);
    return title.trimmed();
}

// Gives an invalid date when the header is missing, which callers test with IsUsableDate.
OleDateTime lastModified(const QString& headers)
{
    const QString label = QStringLiteral("Last-Modified:");
    const qsizetype at = IndexOfNoCase(headers, label);
    if (at < 0)
        return OleDateTime::invalid();
    const qsizetype start = at + label.size();
    const qsizetype end = headers.indexOf(u'\n', start);
    OleDateTime date = OleDateTime::invalid();
    DateOrderHint hint;
    // The value runs to the line feed, or to the end of the text when none follows (a length of
    // -1). Trimming removes the blank after the colon and the carriage return before the line
    // feed.
    ParseDate(headers.mid(start, end < 0 ? -1 : end - start).trimmed(), date, hint);
    return date;
}

} // namespace

// The table is held by reference and must outlive this object.
DomainResultStore::DomainResultStore(CBINDomainManagerData& table, RowChanged rowChanged)
    : m_table(table), m_rowChanged(std::move(rowChanged))
{
}

void DomainResultStore::QueueAlert(CBINDomainManagerData& table, const QString& text)
{
    table.alerts().AddAlert(text);
    DomainChangeLog::AppendToChangeLog(text);
}

// An empty callback is allowed; calling an empty std::function would throw.
void DomainResultStore::finish(int row)
{
    if (m_rowChanged)
        m_rowChanged(row);
}

// Needs the address and check time from before the store. Without a usable earlier check time
// there is nothing to compare with, so the first check of a domain raises no alert even though its
// address goes from empty to a value.
void DomainResultStore::dnsChangeAlert(const QString& domain, const QString& previousAddress,
                                       const OleVariant& previousCheck, const QString& address)
{
    if (EqualsNoCase(previousAddress, address) || domain.isEmpty() ||
        !IsUsableDate(CellDate(previousCheck)) || !alertEnabled("On DNS Change"))
        return;
    QueueAlert(m_table, QStringLiteral("Domain: ") + domain + QStringLiteral(", DNS Change (Old:") +
                            previousAddress + QStringLiteral(", New:") + address +
                            QStringLiteral(") @ ") + FormatDateTime(now()) +
                            QStringLiteral("\r\n"));
}

bool DomainResultStore::StoreDnsResult(const QString& domain, const QStringList& prefixes,
                                       const QStringList& addresses,
                                       const QStringList& reverseNames)
{
    // Unequal lists are refused before any cell is touched, since the loop below uses one index
    // for all three.
    if (addresses.isEmpty() || prefixes.size() != addresses.size() ||
        reverseNames.size() != addresses.size())
        return false;
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    // Both old values must be taken here, as the next lines overwrite them.
    const QString previous = m_table.GetString(row, Col::Ip);
    const OleVariant previousCheck = m_table.GetValue(row, Col::IpCheckedAt);
    m_table.SetString(row, Col::Ip, addresses.at(0));
    m_table.SetString(row, Col::Ptr, reverseNames.at(0));
    m_table.SetDate(row, Col::IpCheckedAt, now());
    // Entry 0 is the domain itself and went into the plain columns above; the others go into
    // columns named by their prefix. Host columns whose prefix is not in the list keep their old
    // contents.
    for (qsizetype i = 1; i < addresses.size(); ++i) {
        m_table.SetString(row, Col::HostIp(prefixes.at(i)), addresses.at(i));
        m_table.SetString(row, Col::HostPtr(prefixes.at(i)), reverseNames.at(i));
    }
    finish(row);
    dnsChangeAlert(domain, previous, previousCheck, addresses.at(0));
    return true;
}

bool DomainResultStore::SetDomainValue(const QString& domain, const QString& column,
                                       const OleVariant& value)
{
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    m_table.SetValue(row, column, value);
    // The index still maps the old name to this row, so it is dropped before the callback runs and
    // may look up names. From here on the row is found by the new name.
    if (EqualsNoCase(column, Col::Domain))
        m_table.InvalidateNameIndex();
    finish(row);
    return true;
}

bool DomainResultStore::StoreIpAddress(const QString& domain, const QString& address)
{
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    const QString previous = m_table.GetString(row, Col::Ip);
    const OleVariant previousCheck = m_table.GetValue(row, Col::IpCheckedAt);
    m_table.SetString(row, Col::Ip, address);
    m_table.SetDate(row, Col::IpCheckedAt, now());
    finish(row);
    dnsChangeAlert(domain, previous, previousCheck, address);
    return true;
}

// All eight cells are written: with two servers, 3 to 8 are emptied so that none survive from an
// earlier lookup, and servers past the eighth are dropped.
bool DomainResultStore::StoreNameServers(const QString& domain, const QStringList& nameServers)
{
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    for (int i = 1; i <= 8; ++i)
        m_table.SetString(row, Col::NameServer(i),
                          i <= nameServers.size() ? nameServers.at(i - 1) : QString());
    finish(row);
    return true;
}

bool DomainResultStore::StorePingResult(const QString& domain, int roundTrip)
{
    // Queued before the row search, so a failed ping is reported even for a name the table does
    // not hold, and the call then returns false.
    if (roundTrip == -1 && !domain.isEmpty() && alertEnabled("On Ping Failure")) {
        QueueAlert(m_table, QStringLiteral("Domain: ") + domain +
                                QStringLiteral(", Ping Failed At: ") + FormatDateTime(now()) +
                                QStringLiteral("\r\n"));
    }
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    m_table.SetInt(row, Col::PingTime, roundTrip);
    m_table.SetDate(row, Col::PingCheckedAt, now());
    finish(row);
    return true;
}

// Exchangers and addresses are paired by position. With two names and one address, the second
// address and the whole third pair are emptied; entries past the third are dropped.
bool DomainResultStore::StoreMxRecords(const QString& domain, const QString& exchangers,
                                       const QString& addresses)
{
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    QStringList names;
    QStringList ips;
    SplitString(exchangers, names, u",");
    SplitString(addresses, ips, u",");
    for (int i = 1; i <= 3; ++i) {
        m_table.SetString(row, Col::MailExchanger(i),
                          i <= names.size() ? names.at(i - 1) : QString());
        m_table.SetString(row, Col::MailExchangerIp(i),
                          i <= ips.size() ? ips.at(i - 1) : QString());
    }
    m_table.SetDate(row, Col::MxCheckedAt, now());
    finish(row);
    return true;
}

bool DomainResultStore::StoreTtl(const QString& domain, int ttl)
{
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    m_table.SetInt(row, Col::Ttl, ttl);
    m_table.SetDate(row, Col::TtlCheckedAt, now());
    finish(row);
    return true;
}

bool DomainResultStore::StoreZoneData(const QString& domain, const QString& zoneText)
{
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    m_table.SetString(row, Col::ZoneData, zoneText);
    m_table.SetDate(row, Col::ZoneCheckedAt, now());
    finish(row);
    return true;
}

// The numbers are stored as they come, 0 and -1 included; DomainRowDisplay decides whether such a
// value is shown.
bool DomainResultStore::StoreAlexaData(const QString& domain, int rank, int links)
{
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    m_table.SetInt(row, Col::AlexaRank, rank);
    m_table.SetInt(row, Col::AlexaLinks, links);
    m_table.SetDate(row, Col::AlexaCheckedAt, now());
    finish(row);
    return true;
}

bool DomainResultStore::StoreHomePageCheck(const QString& domain, const QString& page,
                                           const QString& headers, bool storeSize)
{
    const QString redirect = GetRedirectLocation(page, headers);
    const qsizetype eol = headers.indexOf(QStringLiteral("\r\n"));
    // The status is the first header line, at most 120 characters: "HTTP/1.1 200 OK" followed by
    // further lines gives just that text. Headers without a line break are taken whole, up to the
    // same limit.
    const QString status = (eol < 0 ? headers : headers.left(eol)).left(120);
    const QString title = pageTitle(page);
    const OleDateTime modified = lastModified(headers);
    // A failed name resolution arrives as this message in place of the page. The whole text has to
    // match, so a page that merely quotes it raises no alert.
    if (EqualsNoCase(page, u"The server name or address could not be resolved") &&
        !domain.isEmpty() && alertEnabled("On Http Failure")) {
        QueueAlert(m_table, QStringLiteral("Domain: ") + domain +
                                QStringLiteral(", Home Page Check Failed At: ") +
                                FormatDateTime(now()) + QStringLiteral("\r\n"));
    }
    const int row = m_table.FindDomainRow(domain);
    if (row < 0)
        return false;
    m_table.SetString(row, Col::HomePageHeader, headers);
    m_table.SetString(row, Col::RedirectUrl, redirect);
    m_table.SetString(row, Col::HomePageStatus, status);
    m_table.SetString(row, Col::HomePageTitle, title);
    m_table.SetDate(row, Col::HomePageCheckedAt, now());
    // The size counts the characters of the decoded text, not the bytes received. Without
    // storeSize the earlier size stays in the cell.
    if (storeSize)
        m_table.SetInt(row, Col::HomePageSize, static_cast<qint32>(page.size()));
    // A reply without a usable date leaves the earlier modification date standing.
    if (IsUsableDate(modified))
        m_table.SetDate(row, Col::HomePageModified, modified);
    finish(row);
    return true;
}
