/*
 * Takes the answers of finished lookups, stores them in the document's domain rows and, where an
 * answer calls for it, queues the next lookup through the frame. A whois reply can lead on to the
 * registrar's server or to a registrar's API. HTTP replies are told apart mainly by their second
 * key, which for API replies also carries the registrar's name. An imported domain list marks its
 * rows with that registrar, and the whois path later reads the mark to choose the API. The
 * document may be absent, and then nothing is stored.
 */
#include "lookup/LookupResultHandler.h"

#include "domaindata/DomainTableColumns.h"
#include "domaindata/RowProgress.h"
#include "domaindata/WhoisRowStore.h"
#include "domaindata/WhoisTextReader.h"
#include "foundation/DateHelpers.h"
#include "foundation/DateParser.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/SiteInfoHelpers.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "lookup/ApiImportLimit.h"
#include "lookup/HostNameCheck.h"
#include "lookup/LookupResultTargets.h"
#include "lookup/WhoisAvailability.h"
#include "platform/Clock.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

namespace {

// Begins with kWhoisPrefix too, so it has to be tested first; otherwise a list reply would be
// taken for the whois reply of a registrar named "LIST_...".
const QString kListPrefix = QStringLiteral("APIWHOIS_LIST_");
const QString kWhoisPrefix = QStringLiteral("APIWHOIS_");

QString between(const QString& text, const char* start, const char* end)
{
    QString out;
    ExtractBetween(text, QLatin1String(start), QLatin1String(end), out);
    return out;
}

// Stays invalid when the tags are not found, so callers test the result with IsUsableDate before
// they compare it.
OleDateTime dateBetween(const QString& text, const char* start, const char* end)
{
    OleDateTime date = OleDateTime::invalid();
    DateOrderHint hint;
    QString value;
    if (ExtractBetween(text, QLatin1String(start), QLatin1String(end), value))
        ParseDate(value, date, hint);
    return date;
}

/// A reply line is outside input: only a domain name may become a row.
bool isDomainLine(const QString& trimmed)
{
    return trimmed.contains(u'.') && IsValidHostName(trimmed);
}

/// The domain names among the lines, counted up to `most`.
int countDomainLines(const QStringList& lines, int most)
{
    // Stopping at `most` is enough to tell "too many": with a maximum of 500 the caller passes
    // 501, and a result of 501 means the list went over. Blank lines and other text do not count.
    int count = 0;
    for (qsizetype i = 0; i < lines.size() && count < most; ++i)
        if (isDomainLine(lines.at(i).trimmed()))
            ++count;
    return count;
}

void tellListCut(const QString& text)
{
    UiServices::prompter().showMessage(text, QStringLiteral("Import From Registrars"),
                                       MessageButtons::Ok, MessageIcon::Information);
}

void tellListCutAtMaximum(const QString& registrar, int maximum)
{
    tellListCut(QStringLiteral("%1 lists more domains than one import takes (%2, the setting "
                               "\"Maximum Domains Per API Import\"). The list was cut there, "
                               "and the domains after it were not imported; raise that setting "
                               "to import them.")
                    .arg(registrar)
                    .arg(maximum));
}

// Used only when the list did not exceed the maximum, so one import shows at most one of the two
// messages.
void tellListCutAtPageCap(const QString& registrar)
{
    tellListCut(QStringLiteral("%1 kept sending pages of its domain list beyond the most that "
                               "are asked for. The list was cut there, and the domains after "
                               "it were not imported.")
                    .arg(registrar));
}

} // namespace

LookupResultHandler::LookupResultHandler(LookupResultFrame& frame, WhoisTextReader& servers)
    : m_frame(frame), m_servers(servers)
{
}

// Stores one whois answer and decides on the follow-up. `finish` may be empty; otherwise it runs
// once on either path, after the storing and before a further lookup is queued.
void LookupResultHandler::OnWhoisResult(int code, const QString& domain, const QString& server,
                                        const QString& reply, bool finder,
                                        const std::function<void()>& finish, const QString& failure)
{
    const bool failed = code == QueryFailed;
    // On failure the reply is ignored. An unknown server gets its own text first, and only
    // otherwise does the detailed failure message replace the general one.
    QString text = failed ? QString::fromUtf16(kLookupFailedText) : reply;
    if (EqualsNoCase(server, u"unknown") && EqualsNoCase(text, kLookupFailedText))
        text = QString::fromUtf16(kUnknownWhoisServerText);
    else if (failed && !failure.isEmpty())
        text = failure;
    LookupResultDocument* doc = m_frame.resultDocument();
    bool secondary =
        GetProfileInt(kSettingsSection, QStringLiteral("Do Secondary Whois Lookup"), 1) != 0;

    // The DNS check found no record, which is not yet an answer: nothing is stored, and the
    // registry's whois is asked instead.
    if (code == NoDnsRecord && EqualsNoCase(server, u"dns")) {
        if (finish)
            finish();
        m_frame.QueueLookup(QStringLiteral("awhois"), domain, m_servers.registryServer(domain),
                            true);
        return;
    }
    // The referral passed the referral check (a host name or an https
    // address); anything else in its place is no referral.
    QString referral;
    if (doc) {
        const QString registry = m_servers.registryServer(domain);
        int kind = WhoisRowStore::Registrar;
        // Only a reply from the registry's own server is searched for a referral; a reply from
        // another server is stored as the registrar's.
        if (ContainsNoCase(registry, server)) {
            kind = WhoisRowStore::Registry;
            referral = m_servers.registrarServer(text, registry);
        }
        // Finder results carry the general failure text, not the detailed one, and lead to no
        // second lookup.
        if (finder) {
            doc->StoreFinderResult(domain, failed ? QString::fromUtf16(kLookupFailedText) : text,
                                   server);
            secondary = false;
        } else if (failed) {
            doc->StoreWhoisFailure(domain, text, kind);
        } else {
            doc->StoreWhoisResult(domain, text, server, kind);
        }
    }
    if (finish)
        finish();
    if (!secondary)
        return;

    // A registry reply that names another server leads to a lookup there. That server's reply is
    // not the registry's, so it yields no referral and the chain ends after the second step.
    const bool viaDns = EqualsNoCase(server, u"dns");
    if (!referral.isEmpty() && !viaDns && !EqualsNoCase(server, referral)) {
        // `doc` is set here, because a referral is filled in only when there is a document. A
        // domain marked with an API profile goes to the API first; the referral server is asked
        // only if QueueApiWhois returns false.
        const QString profile = doc->GetDomainCell(domain, DomainTableColumns::ApiProfile);
        if (!profile.isEmpty() && m_frame.QueueApiWhois(domain, profile))
            return;
        m_frame.QueueWhoisLookup(domain, referral, true, true);
    } else if (!referral.isEmpty() && !viaDns && doc) {
        // The registry names itself: its reply is the registrar's too.
        doc->StoreWhoisResult(domain, text, referral, WhoisRowStore::Registrar);
    } else if (referral.isEmpty() && doc) {
        // No referral was found: a domain with an API profile can still get its registrar data
        // from the API, but only after the registry's reply, so that an answer from elsewhere does
        // not start another round.
        const QString profile = doc->GetDomainCell(domain, DomainTableColumns::ApiProfile);
        if (ContainsNoCase(m_servers.registryServer(domain), server) && !profile.isEmpty())
            m_frame.QueueApiWhois(domain, profile);
    }
}

// Sorts an HTTP answer by its keys; for results about one domain, `key1` is the domain. The early
// return without a document lets the helpers below use it untested.
bool LookupResultHandler::OnHttpGetDone(const QString& key1, const QString& key2,
                                        const QString& body, const QString& headers, bool ok)
{
    LookupResultDocument* doc = m_frame.resultDocument();
    if (!doc)
        return true;
    if (key2.startsWith(kListPrefix)) {
        if (ok)
            importDomainList(key1, key2.mid(kListPrefix.size()), body, headers);
        else
            showFailure(body);
    } else if (key2.startsWith(kWhoisPrefix)) {
        if (ok)
            storeRegistrarWhois(key1, key2.mid(kWhoisPrefix.size()), body);
    } else if (EqualsNoCase(key2, u"NEWS")) {
        // A failed fetch is shown to the user unless it was asked for under the quiet key.
        if (ok)
            showNews(body);
        else if (!EqualsNoCase(key1, kQuietNewsKey))
            showFailure(QStringLiteral("The latest news could not be fetched: ") + body);
    } else if (EqualsNoCase(key2, u"KVSA_NOHCW")) {
        // Failures are passed on as well, since `ok` is part of what the document is told.
        doc->StoreHomePageCheck(key1, body, headers, ok);
    } else if (EqualsNoCase(key2, u"alexa")) {
        if (ok) {
            int links = -1;
            int rank = -1;
            int third = 0;
            OleDateTime created;
            QStringList unused;
            // A failed parse may have filled in some of the values, so both are set back to -1.
            // The parser gives links before rank, while StoreAlexaData takes rank first.
            if (!ParseSiteInfoReply(body, links, rank, third, created, unused)) {
                links = -1;
                rank = -1;
            }
            doc->StoreAlexaData(key1, rank, links);
        }
    } else if (EqualsNoCase(key1, u"ALERT") && EqualsNoCase(key2, u"WEBSCRIPT")) {
        if (!ok)
            doc->ReportAlertDeliveryFailure(QStringLiteral("Web script"), body);
    } else if (EqualsNoCase(key2, u"tesslogin") || EqualsNoCase(key2, u"tessfreeform")) {
        // A failure of either request replaces the session with "ERR"; a successful "tessfreeform"
        // leaves it as it is.
        if (!ok)
            m_frame.SetTrademarkSession(QStringLiteral("ERR"));
        else if (EqualsNoCase(key2, u"tesslogin"))
            OnTrademarkLogin(body);
    }
    return true;
}

void LookupResultHandler::showFailure(const QString& text)
{
    UiServices::prompter().showMessage(text, QString(), MessageButtons::Ok, MessageIcon::Warning);
}

void LookupResultHandler::importDomainList(const QString& page, const QString& tagRest,
                                           const QString& body, const QString& headers)
{
    Q_UNUSED(page);
    LookupResultDocument* doc = m_frame.resultDocument();
    // The rest of the tag is the registrar, then optionally "_" and a marker: "NAME_X" gives
    // "NAME" and "X". The first underscore splits, so a registrar name holding one would be cut
    // short.
    const qsizetype underscore = tagRest.indexOf(u'_');
    const QString registrar = underscore < 0 ? tagRest : tagRest.left(underscore);
    const QString marker = underscore < 0 ? QString() : tagRest.mid(underscore + 1);
    const bool lookupOnAdd =
        GetProfileInt(kSettingsSection, QStringLiteral("Do Lookup on Add"), 0) != 0;
    QStringList lines;
    SplitString(body, lines, u"\n");
    const int maximum = MaximumDomainsPerApiImport();
    // Serves the progress display only; the loop itself stops by the number of domains added.
    const int limit = qMin(static_cast<int>(lines.size()), maximum);

    int added = 0;
    {
        // The inner scope ends the progress display before the document is told and a message may
        // open.
        RowProgress progress(limit > 100, QStringLiteral("Importing Domains From ") + registrar);
        // Domains already in the table do not count toward the maximum, so the loop may read more
        // lines than the maximum.
        for (qsizetype i = 0; i < lines.size() && added < maximum; ++i) {
            // Lines are split at "\n" alone; trimming takes off a "\r" left at the end.
            const QString name = lines.at(i).trimmed();
            if (!isDomainLine(name))
                continue;
            const bool isNew = doc->AddDomainWithCategory(name, QString());
            if (isNew)
                ++added;
            // Known domains get the profile too, so that their later whois lookups can go through
            // the registrar's API.
            doc->SetDomainValue(name, DomainTableColumns::ApiProfile,
                                OleVariant::fromString(registrar));
            // Only new rows are looked up; importing the same list again queues nothing for the
            // rows already there.
            if (isNew && lookupOnAdd) {
                m_frame.QueueWhoisLookup(name, QStringLiteral("auto"), false, false);
                m_frame.QueueDnsLookup(name, false);
            }
            // Cancelling keeps the rows added so far, and the steps after the loop still run.
            if (progress.stepCancelled(static_cast<int>(i * 100 / qMax(1, limit))))
                break;
        }
    }
    // A marker in the tag makes the document hear of the import even when no domain was new.
    if (added > 0 || !marker.isEmpty())
        doc->DomainsImported();
    // The list is fetched only a little beyond the maximum: more names than
    // that mean the account holds more than one import takes.
    if (countDomainLines(lines, maximum + 1) > maximum)
        tellListCutAtMaximum(registrar, maximum);
    else if (headers.contains(QString::fromUtf16(kApiListPageCapHeader)))
        tellListCutAtPageCap(registrar);
}

// Stores a registrar's API reply as the domain's registrar whois, provided the reply names that
// same domain.
void LookupResultHandler::storeRegistrarWhois(const QString& domain, const QString& registrar,
                                              const QString& body)
{
    const QString server = m_frame.RegistrarDefaultWhoisServer(registrar);
    if (body.isEmpty()) {
        // The registrar's own whois stands in for an empty API reply.
        if (!server.isEmpty())
            m_frame.QueueWhoisLookup(domain, server, true, true);
        return;
    }
    // "Domain: " does not occur inside "Domain Name: ", so the second form needs a search of its
    // own.
    QString named;
    if (!ExtractBetween(body, QStringLiteral("Domain: "), QStringLiteral("\n"), named))
        ExtractBetween(body, QStringLiteral("Domain Name: "), QStringLiteral("\n"), named);
    named = named.trimmed();
    // A reply that names no domain or another one is dropped, so it cannot overwrite this domain's
    // row.
    if (named.isEmpty() || !EqualsNoCase(named, domain))
        return;
    // The marker is appended to the stored text, which therefore differs from the reply as
    // received.
    m_frame.resultDocument()->StoreWhoisResult(
        domain, body + WhoisRowStore::ApiProfileMarker(server), server, WhoisRowStore::Registrar);
}

void LookupResultHandler::showNews(const QString& body)
{
    const OleDateTime now = UiServices::clock().now();
    // Without a usable start the window opens two minutes ago, so the news counts as already
    // started.
    OleDateTime start = dateBetween(body, "<startat>", "</startat>");
    const OleDateTime end = dateBetween(body, "<endat>", "</endat>");
    if (!IsUsableDate(start))
        start = now.addMinutes(-2);
    bool show = true;
    // The window is tested only when there is a usable end; news without one is shown even if its
    // start lies ahead.
    if (IsUsableDate(end) && (now < start || now > end))
        show = false;
    const QString info = between(body, "<info>", "</info>").trimmed();
    const QString alert = between(body, "<alert>", "</alert>").trimmed();
    const QString url = between(body, "<url>", "</url>");
    QString anchor;
    if (!ExtractBetween(body, QStringLiteral("<anchor>"), QStringLiteral("</anchor>"), anchor))
        anchor = QStringLiteral("Click Here");
    const QString update = between(body, "<update>", "</update>").trimmed();
    // An update notice overrides the window: the item is then passed on whole, news text included.
    if (!update.isEmpty() || show)
        m_frame.ShowNewsItem(alert, info, update, url, anchor);
}

bool LookupResultHandler::OnDnsResult(const QString& domain, const QStringList& prefixes,
                                      const QStringList& addresses, const QStringList& reverseNames)
{
    if (LookupResultDocument* doc = m_frame.resultDocument())
        doc->StoreDnsResult(domain, prefixes, addresses, reverseNames);
    return true;
}

// Averages the round trips of a finished ping; interim calls are ignored. Negative times are left
// out: 20, -1 and 31 give 51 / 2 = 25. With no time left the result is -1, which also avoids
// dividing by zero.
void LookupResultHandler::OnPingResult(const QString& domain, const QList<int>& roundTrips,
                                       bool final)
{
    LookupResultDocument* doc = m_frame.resultDocument();
    if (!doc || !final)
        return;
    long long sum = 0;
    int count = 0;
    for (int time : roundTrips) {
        if (time >= 0) {
            sum += time;
            ++count;
        }
    }
    doc->StorePingResult(domain, count == 0 ? -1 : static_cast<int>(sum / count));
}

void LookupResultHandler::OnIpResult(const QString& host, const QString& address)
{
    if (LookupResultDocument* doc = m_frame.resultDocument())
        doc->StoreIpAddress(host.startsWith(u"www.") ? host.mid(4) : host, address);
}

void LookupResultHandler::OnMxResult(const QString& domain, const QString& exchangers,
                                     const QString& addresses)
{
    if (LookupResultDocument* doc = m_frame.resultDocument())
        doc->StoreMxRecords(domain, exchangers, addresses);
}

void LookupResultHandler::OnTtlResult(const QString& domain, int ttl)
{
    if (LookupResultDocument* doc = m_frame.resultDocument())
        doc->StoreTtl(domain, ttl);
}

void LookupResultHandler::OnZoneResult(const QString& domain, const QString& zoneText)
{
    if (LookupResultDocument* doc = m_frame.resultDocument())
        doc->StoreZoneData(domain, zoneText);
}

void LookupResultHandler::OnZoneNsResult(const QString& domain, int code,
                                         const QStringList& nameServers)
{
    LookupResultDocument* doc = m_frame.resultDocument();
    if (!doc)
        return;
    // Only code 28 stores the name servers. Any other code queues the lookup again, unless the
    // setting, on by default, is turned off.
    if (code == 28)
        doc->StoreNameServers(domain, nameServers);
    else if (GetProfileInt(kSettingsSection, QStringLiteral("Redo Failed ZoneNS Lookups"), 1) != 0)
        m_frame.QueueLookup(QStringLiteral("zonens"), domain, QStringLiteral("-"), false);
}

void LookupResultHandler::OnTrademarkLogin(const QString& body)
{
    // Stays "ERR" when the marker is not in the page, the same value a failed request sets.
    QString session = QStringLiteral("ERR");
    const QString marker = QStringLiteral("/bin/gate.exe?f=searchss&state=");
    const qsizetype at = body.indexOf(marker);
    if (at >= 0) {
        const qsizetype start = at + marker.size();
        // The session is the text from the marker to the next quote: state=abc.1" gives "abc.1".
        // Without a quote, a length of -1 takes the rest of the page.
        const qsizetype quote = body.indexOf(u'"', start);
        session = body.mid(start, quote < 0 ? -1 : quote - start);
    }
    m_frame.SetTrademarkSession(session);
}
