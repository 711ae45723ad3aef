/*
 * Obtains an account's domain names and one domain's whois-like text from the ResellerClub API.
 * Listing walks through the search pages, cuts each reply into records by text splitting and
 * appends the names found to the caller's list. The domain text comes from the web client if it
 * gives one; otherwise two calls must run in order, because the details are requested by an order
 * id that the first call finds. The details are parsed once to detect an error, then printed as
 * lines, renamed, filtered and completed with dates and a footer.
 */
#include "services/ResellerClubClient.h"

#include "services/ApiAddress.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiRequest.h"
#include "services/ApiTimestampDate.h"
#include "services/ApiWebClient.h"
#include "services/ImportedDomainName.h"
#include "services/JsonReplyMember.h"
#include "services/JsonToText.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"
#include "foundation/TextHelpers.h"

#include <QRegularExpression>

#include <json-c/json.h>

#include <memory>

namespace {

constexpr char16_t kRegistrarName[] = u"ResellerClub";
// With 500 records a page and at most 2000 pages, one listing asks for no more than 1,000,000
// records.
constexpr int kPageSize = 500;
constexpr int kMaxPages = 2000;

// The result of the lookup is dereferenced unchecked, so kRegistrarName must keep matching a name
// in RegistrarTable(), apart from case.
const RegistrarInfo& registrar()
{
    return *FindRegistrar(QString::fromUtf16(kRegistrarName));
}

/// The base address and the credentials, ready for the call's own
/// parameters: "<base><call>?auth-userid=..&api-key=..".
QString callAddress(const QString& call)
{
    // Both values are percent-encoded, so a character such as '&' in a credential can't start a
    // new parameter. Callers append their own parameters with a leading '&', since the query is
    // already open.
    const QString customer = GetApiProfileValue(QStringLiteral("ResellerClub Customer ID"));
    const QString key = GetApiProfileValue(QStringLiteral("ResellerClub API Key"));
    return RegistrarApiBase(QString::fromUtf16(kRegistrarName), QStringLiteral("api/domains/")) +
           call + QLatin1String("?auth-userid=") + PercentEncoded(customer) +
           QLatin1String("&api-key=") + PercentEncoded(key);
}

// Lets a unique_ptr own a parsed tree: json_object_put gives up the one reference the parser
// returned, which frees the tree with its members.
struct JsonDeleter
{
    void operator()(json_object* value) const { json_object_put(value); }
};

/// ResellerClub reports a failure as an object whose "status" is "ERROR";
/// a reply that is no JSON object at all is no details either.
bool isErrorReply(const QString& reply)
{
    const QByteArray utf8 = reply.toUtf8();
    std::unique_ptr<json_tokener, decltype(&json_tokener_free)> tokener(json_tokener_new(),
                                                                        &json_tokener_free);
    // Without a tokener the reply can't be judged, so it counts as an error and the caller gives
    // no text.
    if (!tokener)
        return true;
    const std::unique_ptr<json_object, JsonDeleter> root(
        json_tokener_parse_ex(tokener.get(), utf8.constData(), static_cast<int>(utf8.size())));
    // The success test also rejects a reply that was cut short: the tokener then reports that it
    // wants more input instead of success.
    if (!root || json_tokener_get_error(tokener.get()) != json_tokener_success ||
        json_object_get_type(root.get()) != json_type_object)
        return true;
    // This pointer is borrowed from root and must not be released. An object with no "status", or
    // with one that is not a string, is taken as details.
    json_object* status = nullptr;
    if (!json_object_object_get_ex(root.get(), "status", &status) ||
        json_object_get_type(status) != json_type_string)
        return false;
    return QString::fromUtf8(json_object_get_string(status))
               .compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0;
}

/// An error reply tells why in its "message".
void noteResellerClubError(const QString& reply)
{
    // A reply without an error status notes nothing. An error that carries no "message" is still
    // noted, with an empty reason.
    const std::optional<QString> status = JsonReplyMember(reply, "status");
    if (status && status->compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0)
        NoteApiReplyError(JsonReplyMember(reply, "message").value_or(QString()));
}

// Builds 53 pairs: 3 for the domain, 12 for each of the 4 contacts and 2 closing flags. The
// sequence is part of the result, because the pairs are applied to the printed text in order.
ApiFieldTable buildFieldTable()
{
    static const char16_t* const fieldLabels[][2] = {{u"name", u"Name"},
                                                     {u"company", u"Company"},
                                                     {u"address1", u"Address"},
                                                     {u"address2", u"Street"},
                                                     {u"address3", u"Address 2"},
                                                     {u"city", u"City"},
                                                     {u"zip", u"ZIP"},
                                                     {u"state", u"State"},
                                                     {u"country", u"Country"},
                                                     {u"telnocc", u"Phone Country Code"},
                                                     {u"telno", u"Phone"},
                                                     {u"emailaddr", u"Email"}};
    // The order within each contact matters: a key that begins another key
    // replaces it first (so "techcontacttelnocc" reads "Tech Phonecc").
    static const char16_t* const billingOrder[] = {
        u"name", u"company", u"address1", u"address2", u"address3", u"city",
        u"zip",  u"state",   u"country",  u"telnocc",  u"telno",    u"emailaddr"};
    // These three rows put "telno" before "telnocc", while billingOrder has them the other way
    // round. That is why "billingcontacttelnocc" gets its full label, "Billing Phone Country
    // Code", and the other contacts don't.
    static const char16_t* const otherOrder[][12] = {
        {u"telno", u"name", u"state", u"address1", u"address2", u"address3", u"country",
         u"emailaddr", u"company", u"telnocc", u"city", u"zip"},
        {u"telno", u"name", u"state", u"address3", u"address2", u"country", u"address1",
         u"emailaddr", u"company", u"telnocc", u"city", u"zip"},
        {u"telno", u"name", u"state", u"address3", u"address2", u"country", u"address1",
         u"emailaddr", u"company", u"telnocc", u"city", u"zip"}};
    // The position selects the field order: row 0 uses billingOrder and rows 1 to 3 use
    // otherOrder[c - 1]. Moving a contact here means moving its order row as well.
    static const char16_t* const contacts[][2] = {{u"billingcontact", u"Billing"},
                                                  {u"techcontact", u"Tech"},
                                                  {u"admincontact", u"Admin"},
                                                  {u"registrantcontact", u"Registrant"}};
    auto labelOf = [](const QString& field, const QString& word) {
        // The registrant's company becomes "Registrant Organization", while the other contacts
        // keep "Company", as in "Tech Company". A field without a label is returned under its own
        // name.
        if (field == QLatin1String("company") && word == QLatin1String("Registrant"))
            return QStringLiteral("Organization");
        for (const auto& row : fieldLabels)
            if (field == QString::fromUtf16(row[0]))
                return QString::fromUtf16(row[1]);
        return field;
    };
    ApiFieldTable table{{QStringLiteral("domainname"), QStringLiteral("Domain")},
                        {QStringLiteral("currentstatus"), QStringLiteral("Domain Status")},
                        {QStringLiteral("orderstatus0"), QStringLiteral("Order Status")}};
    for (int c = 0; c < 4; ++c) {
        const QString prefix = QString::fromUtf16(contacts[c][0]);
        const QString word = QString::fromUtf16(contacts[c][1]);
        for (int f = 0; f < 12; ++f) {
            const QString field =
                QString::fromUtf16(c == 0 ? billingOrder[f] : otherOrder[c - 1][f]);
            // For c = 1 and f = 0 this gives the key "techcontacttelno" with the label "Tech
            // Phone".
            table.append({prefix + field, word + u' ' + labelOf(field, word)});
        }
    }
    table.append({QStringLiteral("isprivacyprotected"), QStringLiteral("Privacy Protected")});
    table.append({QStringLiteral("bulkwhoisoptout"), QStringLiteral("Bulk Whois Optout")});
    return table;
}

/// When the line is a time stamp of `key`, its rewritten form with `label`.
std::optional<QString> rewrittenTimestamp(const QString& line, const QString& key,
                                          const QString& label)
{
    if (!line.startsWith(key))
        return std::nullopt;
    QString value = line;
    // A longer key that merely begins with this one, such as "endtimezone: 5", has no "endtime:"
    // to remove. Its letters remain, the digit test fails and the line is not treated as a date.
    value.remove(key + u':');
    value = value.trimmed();
    if (!IsAllDigits(value))
        return std::nullopt;
    return label + QLatin1String(": ") + FormatApiTimestamp(value);
}

// Looks for the words anywhere in the key, with case respected, and leaves the value out of it.
// Keys arrive here already renamed, so a label in the field table must not contain a dropped word
// or its line would vanish.
bool holdsDroppedWord(const QString& line)
{
    const QStringView key = PrintedKey(line);
    for (const QString& word : ResellerClubDroppedFields())
        if (key.contains(word))
            return true;
    return false;
}

/// The name of a search record, "" when it has none.
QString recordName(QString record)
{
    StripEnclosingPair(record, u'{', u'}');
    QStringList items;
    // Commas and colons inside quotes don't split, so a quoted value may contain them. An item
    // that does not give exactly a key and a value is passed over below.
    SplitOutsideQuotes(record, items, u',');
    QString name;
    bool domainOrder = false;
    for (const QString& item : std::as_const(items)) {
        QStringList parts;
        if (SplitOutsideQuotes(item, parts, u':') != 2)
            continue;
        QString key = parts.at(0).trimmed();
        QString value = parts.at(1).trimmed();
        StripEnclosingPair(key, u'"', u'"');
        StripEnclosingPair(value, u'"', u'"');
        // The match must lie at index 1 or later, so some text has to come before the words: ".com
        // Domain Name" matches at 4, while a value that starts with " Domain Name" does not count.
        if (key.compare(QLatin1String("entitytype.entitytypename"), Qt::CaseInsensitive) == 0 &&
            value.indexOf(QLatin1String(" Domain Name")) >= 1)
            domainOrder = true;
        else if (key.compare(QLatin1String("entity.description"), Qt::CaseInsensitive) == 0)
            name = value;
        if (domainOrder && !name.isEmpty())
            break;
    }
    return name;
}

} // namespace

const ApiFieldTable& ResellerClubFieldTable()
{
    static const ApiFieldTable table = buildFieldTable();
    return table;
}

const QStringList& ResellerClubDroppedFields()
{
    // Each literal but the last ends with a space to keep its last word apart from the next
    // literal's first. Use single spaces only: a double space would yield an empty word, which
    // every key contains, and all lines other than dates would be dropped.
    static const QStringList words =
        QStringLiteral(
            "entityid domsecret classname parentkey customerid techcontactparentkey "
            "billingcontactparentkey admincontactparentkey registrantcontactparentkey "
            "billingcontactcustomerid techcontactcustomerid admincontactcustomerid "
            "registrantcontactcustomerid billingcontactcontactid techcontactcontactid "
            "admincontactcontactid registrantcontactcontactid billingcontactcontactstatus "
            "techcontactcontactstatus admincontactcontactstatus registrantcontactcontactstatus "
            "billingcontacttype techcontacttype admincontacttype registrantcontacttype recurring "
            "productkey productcategory customercost moneybackperiod classkey isImmediateReseller "
            "description paused noOfNameServers isOrderSuspendedUponExpiry entitytypeid "
            "multilingualflag raaVerificationStatus allowdeletion orderSuspendedByParent orderid "
            "privacyprotectedallowed eaqid resellercost techcontactid admincontactid "
            "billingcontactid registrantcontactid")
            .split(u' ');
    return words;
}

QString ResellerClubDetailLines(const QString& printed)
{
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    // Renaming comes before splitting, so the filter below sees the labels. Runs of line breaks
    // count as one, which removes blank lines.
    const QStringList lines =
        RenamePrintedKeys(printed, ResellerClubFieldTable()).split(breaks, Qt::SkipEmptyParts);
    QStringList kept;
    QStringList dates;
    // From the last line to the first, so the date met first stands first.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines.at(i);
        // A line without a colon has no key and value, so it is left out.
        if (!line.contains(u':'))
            continue;
        std::optional<QString> date =
            rewrittenTimestamp(line, QStringLiteral("endtime"),
                               QStringLiteral("Registrar Registration Expiration Date"));
        // The second key is tried only when the first did not match. A line of either key whose
        // value is not all digits gives no date and goes through the ordinary filter instead.
        if (!date)
            date = rewrittenTimestamp(line, QStringLiteral("creationtime"),
                                      QStringLiteral("Creation Date"));
        // Prepending undoes the backward walk, so kept lines retain their printed order, while
        // dates come out reversed: "creationtime" printed above "endtime" puts the expiration date
        // before the creation date.
        if (date)
            dates.append(*date);
        else if (!holdsDroppedWord(line))
            kept.prepend(line);
    }
    QString text;
    // The dates follow all the kept lines, wherever they stood in the reply.
    for (const QString& line : std::as_const(kept) + dates)
        text += line + u'\n';
    return text;
}

QString ResellerClubOrderId(const QString& domain)
{
    const std::optional<QString> reply =
        RunApiRequest(callAddress(QStringLiteral("orderid.json")) + QLatin1String("&domain-name=") +
                          PercentEncoded(domain),
                      domain + QLatin1String("::::RESELLERCLUBWHOIS"));
    if (!reply)
        return {};
    const QString id = reply->trimmed();
    // A usable reply is a bare number. An error object contains other characters, so it fails the
    // digit test and gives an empty id, which stops the details call.
    return IsAllDigits(id) ? id : QString();
}

int ResellerClubListDomains(QStringList& list, int limit)
{
    // Pages count from 1. Paging ends at a missing reply, at a page that adds no name, at the
    // limit or at the page cap, so no total is needed from the server.
    for (int page = 1; page <= kMaxPages; ++page) {
        const std::optional<QString> reply = RunApiRequest(
            callAddress(QStringLiteral("search.json")) +
                QStringLiteral("&no-of-records=%1&page-no=%2").arg(kPageSize).arg(page),
            QStringLiteral("%1::::APIWHOIS_LIST_RESELLERCLUB").arg(page));
        // Names from earlier pages stay in the list when a later page gets no reply.
        if (!reply)
            break;
        noteResellerClubError(*reply);
        QString text = *reply;
        // The outer braces go first, so that the blocks collected next are the records and not the
        // reply as a whole.
        StripEnclosingPair(text, u'{', u'}');
        QStringList records;
        CollectJsonBlocks(text, records, JsonBlockKind::Braces);
        QStringList names;
        for (const QString& record : std::as_const(records))
            names.append(recordName(record));
        const int added = AppendImportableDomainNames(names, list);
        // The limit is tested after a whole page, so the list can exceed it: with limit 1200 and
        // 500 new names a page, paging stops after page 3 with 1500 names, and the list worker
        // trims the rest.
        if (added == 0 || (limit > 0 && list.size() >= limit))
            break;
        // Reached on the last page only if it still added names and the limit was not met, so a
        // list that ended by itself is not marked as capped.
        if (page == kMaxPages)
            NoteApiListPageCap();
    }
    // The count covers the whole list, including names the caller had put in before the call.
    return static_cast<int>(list.size());
}

QString ResellerClubDomainText(const QString& domain)
{
    const QString web = WebClientWhois(domain, registrar().webClientName);
    if (!web.isEmpty())
        return web;
    // Without an order id the details call could only answer with an error.
    const QString id = ResellerClubOrderId(domain);
    if (id.isEmpty())
        return {};
    const std::optional<QString> reply =
        RunApiRequest(callAddress(QStringLiteral("details.json")) + QLatin1String("&order-id=") +
                          id + QLatin1String("&options=All"),
                      id + QLatin1String("::::APIWHOIS_RESELLERCLUB"));
    // An error object would otherwise be printed line by line as if it were the domain's details.
    if (!reply || isErrorReply(*reply))
        return {};
    // Escaped quotes would upset the printer's quote counting.
    QString details = *reply;
    // This follows the error check, which needs the reply as valid JSON. Each backslash and quote
    // pair becomes two asterisks: a"b, sent as a\"b, is shown as a**b.
    details.replace(QLatin1String("\\\""), QLatin1String("**"));
    StripEnclosingPair(details, u'{', u'}');
    QStringList placeholders;
    QString text = ResellerClubDetailLines(JsonToText(details, placeholders));
    // An empty text gets no footer, because callers take an empty result to mean that nothing was
    // obtained.
    if (!text.isEmpty())
        text += registrar().footer;
    return text;
}

// Goes straight to the worker, without the connection limit and configuration checks that
// StartRegistrarDomainList makes. A number above 0 becomes the list limit.
void StartResellerClubListRequest(const QString& marker, int number)
{
    RegistrarRequests::instance().startList(registrar(), marker, number);
}

// Likewise skips the checks of StartRegistrarWhois. The worker later calls ResellerClubDomainText
// through the table row passed here.
void StartResellerClubWhoisRequest(const QString& domain)
{
    RegistrarRequests::instance().startWhois(registrar(), domain);
}
