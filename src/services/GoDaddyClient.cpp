/*
 * Pages through the account's domains and prints a single domain as text, with one path for both:
 * an authorised request, a split into brace objects, printing by JsonToText and renaming of the
 * keys by the field table. The list operation keeps only the domain names from those texts, while
 * the domain operation keeps the whole first text once it has proved to be for the domain asked.
 * The marker is the only paging state: GoDaddyListPage moves it and GoDaddyListDomains watches it
 * to know when to stop. Credentials that do not fit a header line end the work before GoDaddy is
 * asked.
 */
#include "services/GoDaddyClient.h"

#include "services/ApiAddress.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiFieldTable.h"
#include "services/ApiRequest.h"
#include "services/ApiWebClient.h"
#include "services/ImportedDomainName.h"
#include "services/JsonReplyMember.h"
#include "services/JsonToText.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"

#include <QSet>

namespace {

constexpr int kGoDaddyClientPageSize = 1000;
/// A million names, as the other paged clients.
constexpr int kGoDaddyClientMaxPages = 1000;
constexpr char16_t kGoDaddyClientRegistrarName[] = u"GoDaddy";
// These are the keys as printed before the renaming, because the full name is put together before
// the field table is applied.
constexpr char16_t kFirstNameKey[] = u"contactRegistrantnameFirst";
constexpr char16_t kLastNameKey[] = u"contactRegistrantnameLast";

QList<QPair<QString, QString>> buildFieldTable()
{
    // A role and a field are joined into one row: "contactAdmin" and "phone" give the key
    // "contactAdminphone" with the label "Admin Phone". Four roles with twelve fields make 48
    // rows, and the 13 others bring the table to 61.
    static const char16_t* const roles[][2] = {{u"contactRegistrant", u"Registrant"},
                                               {u"contactBilling", u"Billing"},
                                               {u"contactAdmin", u"Admin"},
                                               {u"contactTech", u"Tech"}};
    static const char16_t* const fields[][2] = {{u"nameFirst", u"First Name"},
                                                {u"nameLast", u"Last Name"},
                                                {u"organization", u"Organization"},
                                                {u"email", u"Email"},
                                                {u"phone", u"Phone"},
                                                {u"fax", u"Fax"},
                                                {u"addressMailingaddress1", u"Address"},
                                                {u"addressMailingaddress2", u"Street"},
                                                {u"addressMailingcity", u"City"},
                                                {u"addressMailingstate", u"State"},
                                                {u"addressMailingpostalCode", u"ZIP"},
                                                {u"addressMailingcountry", u"Country"}};
    static const char16_t* const others[][2] = {
        {u"expires", u"Registrar Registration Expiration Date"},
        {u"domainId", u"Domain ID"},
        {u"domain", u"Domain"},
        {u"status", u"Status"},
        {u"expirationProtected", u"Expiration Protected"},
        {u"holdRegistrar", u"Registrar Hold"},
        {u"locked", u"Locked"},
        {u"privacy", u"Privacy"},
        {u"renewAuto", u"Auto Renew"},
        {u"renewable", u"Renewable"},
        {u"renewDeadline", u"Renew Deadline"},
        {u"transferProtected", u"Transfer Protected"},
        {u"createdAt", u"Creation Date"}};
    QList<QPair<QString, QString>> table;
    for (const auto& role : roles)
        for (const auto& field : fields)
            table.append({QString::fromUtf16(role[0]) + QString::fromUtf16(field[0]),
                          QString::fromUtf16(role[1]) + u' ' + QString::fromUtf16(field[1])});
    for (const auto& row : others)
        table.append({QString::fromUtf16(row[0]), QString::fromUtf16(row[1])});
    return table;
}

/// The value of the first line whose key is `key` (ignoring case), trimmed.
QString lineValue(const QString& text, const QString& key)
{
    // The colon and space belong to the match, so looking for "Domain" does not stop at a "Domain
    // ID" line.
    const QString head = key + QLatin1String(": ");
    for (const QStringView line : QStringView(text).split(u'\n'))
        if (line.startsWith(head, Qt::CaseInsensitive))
            return line.mid(head.size()).trimmed().toString();
    return {};
}

/// The value after `marker` up to the next line end (marker found ignoring
/// case); empty when missing.
QString valueAfter(const QString& text, const QString& marker)
{
    // Unlike lineValue, this finds the marker anywhere in the text, not just at a line start, and
    // does not trim the value.
    const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype from = at + marker.size();
    const qsizetype end = text.indexOf(u'\n', from);
    // A length of -1 makes mid take the rest of the text, which covers a value on a last line
    // without a line end.
    return text.mid(from, end < 0 ? -1 : end - from);
}

/// The one extra header of every call; none when a credential could break
/// the header line.
std::optional<QString> authorizationHeader()
{
    const QString key = GetApiProfileValue(QStringLiteral("GoDaddy API Key"));
    const QString secret = GetApiProfileValue(QStringLiteral("GoDaddy API Secret"));
    // The range below 0x20 includes carriage return and line feed, which would end the header
    // early and start another one. A space passes, and so does an empty credential.
    for (const QString& part : {key, secret})
        for (const QChar c : part)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
    // Both values are filled in by one arg call, so a "%2" inside the key is not taken for the
    // secret's place.
    return QStringLiteral("Authorization: sso-key %1:%2").arg(key, secret);
}

QString apiBase()
{
    return RegistrarApiBase(QString::fromUtf16(kGoDaddyClientRegistrarName),
                            QStringLiteral("v1/domains/"));
}

/// A domain list is an array; an error is an object with a "code" and,
/// mostly, a "message" that tells why.
void noteGoDaddyError(const QString& reply)
{
    const std::optional<QString> code = JsonReplyMember(reply, "code");
    // The code decides whether the reply is an error; a message without a code is not noted.
    if (code)
        NoteApiReplyError(JsonReplyMember(reply, "message").value_or(*code));
}

} // namespace

const ApiFieldTable& GoDaddyFieldTable()
{
    static const ApiFieldTable table = buildFieldTable();
    return table;
}

QString ApplyGoDaddyFieldTable(const QString& printed)
{
    return RenamePrintedKeys(printed, GoDaddyFieldTable());
}

int GoDaddyParseDomains(const QString& json, QStringList& list)
{
    QString text = json;
    // This serves both the array of a list reply and the single object of a domain reply, which
    // has no outer brackets.
    StripEnclosingPair(text, u'[', u']');
    QStringList objects;
    if (CollectJsonBlocks(text, objects, JsonBlockKind::Braces) == 0)
        return static_cast<int>(list.size());
    const QString firstKey = QString::fromUtf16(kFirstNameKey);
    for (const QString& object : std::as_const(objects)) {
        QStringList placeholders;
        QString t = JsonToText(object, placeholders);
        // Both names must be read before the renaming below, which replaces the keys they are
        // found by.
        const QString first = valueAfter(t, firstKey + QLatin1String(": "));
        const QString last = valueAfter(t, QString::fromUtf16(kLastNameKey) + QLatin1String(": "));
        // The full name goes on a line of its own before the first name, which is put back after
        // it. With Ann and Lee, "contactRegistrantnameFirst: Ann" becomes "Registrant Name: Ann
        // Lee" followed by the old line. The leading line break ties the match to a line start;
        // without a first-name line nothing is inserted.
        t.replace(u'\n' + firstKey,
                  QLatin1String("\nRegistrant Name: ") + first + u' ' + last + u'\n' + firstKey);
        list.append(ApplyGoDaddyFieldTable(t));
    }
    return static_cast<int>(list.size());
}

QString GoDaddyTextDomain(const QString& text)
{
    return lineValue(text, QStringLiteral("Domain"));
}

int GoDaddyListPage(QStringList& list, QString& marker)
{
    const std::optional<QString> header = authorizationHeader();
    // Nothing is sent and the marker stays as it was; the 0 makes GoDaddyListDomains stop.
    if (!header)
        return 0;
    QString address =
        apiBase() + QStringLiteral("?statusGroups=VISIBLE&limit=%1").arg(kGoDaddyClientPageSize);
    // The first page is asked for with an empty marker, which leaves the parameter out.
    if (!marker.isEmpty())
        address += QLatin1String("&marker=") + PercentEncoded(marker);
    const std::optional<QString> reply =
        RunApiRequest(address, marker + QLatin1String("::::APIWHOIS_LIST_GODADDY"), header);
    if (!reply)
        return 0;
    noteGoDaddyError(*reply);
    QStringList texts;
    GoDaddyParseDomains(*reply, texts);
    int added = 0;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString name = GoDaddyTextDomain(texts.at(i));
        // An object without a domain line, such as an error object, adds no name.
        if (name.isEmpty())
            continue;
        // The marker moves before the name is tested for import, because the next page must start
        // after the last entry even if that entry is not imported. If the last entry has no name
        // the marker stays, and the caller sees it as a repeat and stops.
        if (i == texts.size() - 1)
            marker = name;
        if (!IsImportableDomainName(name))
            continue;
        list.append(name);
        ++added;
    }
    return added;
}

int GoDaddyListDomains(QStringList& list, int limit)
{
    QString marker;
    if (GoDaddyListPage(list, marker) == 0)
        return static_cast<int>(list.size());
    // A page that brings no new marker would repeat forever: stop there. A
    // server that always brings new ones stops at the page cap.
    QSet<QString> seen;
    // The first page is already done, so counting starts at 2. The set holds the markers already
    // sent, which also catches a server that cycles through several of them.
    for (int page = 2; !marker.isEmpty() && !seen.contains(marker); ++page) {
        // Checked before the request: page 1000 is still fetched, and the cap is noted only when a
        // new marker asks for page 1001.
        if (page > kGoDaddyClientMaxPages) {
            NoteApiListPageCap();
            break;
        }
        seen.insert(marker);
        if (GoDaddyListPage(list, marker) == 0)
            break;
        // Whole pages are kept, so the list can pass the limit: starting empty with a limit of
        // 1500, two full pages leave 2000 names. Names that were in the list before the call count
        // too.
        if (limit > 0 && list.size() >= limit)
            break;
    }
    return static_cast<int>(list.size());
}

QString GoDaddyDomainText(const QString& domain)
{
    const QString web = WebClientWhois(domain, QStringLiteral("GoDaddy"));
    if (!web.isEmpty())
        return web;
    const std::optional<QString> header = authorizationHeader();
    if (!header)
        return {};
    const std::optional<QString> reply = RunApiRequest(
        apiBase() + PercentEncoded(domain), domain + QLatin1String("::::APIWHOIS_GODADDY"), header);
    if (!reply)
        return {};
    QStringList texts;
    if (GoDaddyParseDomains(*reply, texts) == 0)
        return {};
    const QString name = GoDaddyTextDomain(texts.first());
    // An error object is parsed like a domain object, so this check keeps it from being shown as a
    // record. The case may differ between the request and the reply.
    if (name.isEmpty() || name.compare(domain, Qt::CaseInsensitive) != 0)
        return {};
    QString text = texts.first();
    if (!text.isEmpty())
        text += FindRegistrar(QString::fromUtf16(kGoDaddyClientRegistrarName))->footer;
    return text;
}

void StartGoDaddyListRequest(const QString& marker, int number)
{
    RegistrarRequests::instance().startList(
        *FindRegistrar(QString::fromUtf16(kGoDaddyClientRegistrarName)), marker, number);
}

void StartGoDaddyWhoisRequest(const QString& domain)
{
    RegistrarRequests::instance().startWhois(
        *FindRegistrar(QString::fromUtf16(kGoDaddyClientRegistrarName)), domain);
}
