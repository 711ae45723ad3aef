/*
 * Sends commands to Dynadot's XML interface and turns the replies into label and value lines by
 * searching for tags. A domain's text comes from the user's web script when that answers.
 * Otherwise the domain reply has to be fetched first, because it holds the contact ids that the
 * contact calls need. One field table drives both the domain lines and the contact lines, and its
 * order sets the order of the output.
 */
#include "services/DynadotClient.h"

#include "services/ApiAddress.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiRequest.h"
#include "services/ApiTimestampDate.h"
#include "services/ApiWebClient.h"
#include "services/CAPIContactInfo.h"
#include "services/ImportedDomainName.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/TextHelpers.h"

namespace {

constexpr char16_t kDynadotClientRegistrarName[] = u"Dynadot";
constexpr char16_t kKeyName[] = u"Dynadot API Key";
constexpr char16_t kWhoisTag[] = u"::::APIWHOIS_DYNADOT";
constexpr qsizetype kSecondsDigits = 10;
constexpr qsizetype kMillisecondDigits = 3;

const RegistrarInfo& registrar()
{
    // The result is dereferenced unchecked, so the registrar table must hold an entry under this
    // name.
    return *FindRegistrar(QString::fromUtf16(kDynadotClientRegistrarName));
}

QString commandAddress(const QString& key, const QString& command)
{
    // The command goes in unencoded because it may carry a parameter of its own:
    // "get_contact&contact_id=" followed by the encoded id 123 ends the address with
    // "&command=get_contact&contact_id=123". Callers must encode the value they append.
    return RegistrarApiBase(QString::fromUtf16(kDynadotClientRegistrarName),
                            QStringLiteral("api3.xml")) +
           QLatin1String("?key=") + PercentEncoded(key) + QLatin1String("&command=") + command;
}

bool isTimestampElement(const QString& element)
{
    return element.compare(QLatin1String("Expiration"), Qt::CaseInsensitive) == 0 ||
           element.compare(QLatin1String("Registration"), Qt::CaseInsensitive) == 0;
}

ApiFieldTable buildFieldTable()
{
    // The text is built row by row, so moving a row moves its line in the output, whatever the
    // order of the elements in the reply.
    static const char16_t* const rows[][2] = {
        {u"Name", u"Domain"},
        {u"Expiration", u"Registrar Registration Expiration Date"},
        {u"ServerName", u"Name Server"},
        {u"Registration", u"Creation Date"},
        {u"Locked", u"Locked"},
        {u"Disabled", u"Disabled"},
        {u"UdrpLocked", u"UdrpLocked"},
        {u"RegistrantUnverified", u"Registrant Unverified"},
        {u"Hold", u"Hold"},
        {u"Privacy", u"Privacy"},
        {u"isForSale", u"isForSale"},
        {u"RenewOption", u"RenewOption"},
        {u"Organization", u"Organization"},
        {u"Email", u"Email"},
        {u"PhoneCc", u"Phone Country"},
        {u"PhoneNum", u"Phone"},
        {u"FaxCc", u"Fax Country"},
        {u"FaxNum", u"Fax"},
        {u"Address1", u"Address"},
        {u"Address2", u"Address 2"},
        {u"City", u"City"},
        {u"ZipCode", u"ZIP"}};
    ApiFieldTable table;
    for (const auto& row : rows)
        table.append({QString::fromUtf16(row[0]), QString::fromUtf16(row[1])});
    return table;
}

/// Dynadot heads every reply with a response code (SuccessCode in older
/// replies): 0 is success; any other comes with the reason in Error.
void noteDynadotError(const QString& reply)
{
    QString code;
    // The older tag is tried only when the newer one is missing; a reply with neither is not
    // treated as an error.
    if (!ExtractBetween(reply, QStringLiteral("<ResponseCode>"), QStringLiteral("</ResponseCode>"),
                        code) &&
        !ExtractBetween(reply, QStringLiteral("<SuccessCode>"), QStringLiteral("</SuccessCode>"),
                        code))
        return;
    if (code.trimmed() == QLatin1String("0"))
        return;
    QString reason;
    // The result is not checked, so a failing code is noted even when the reply has no Error
    // element.
    ExtractBetween(reply, QStringLiteral("<Error>"), QStringLiteral("</Error>"), reason);
    NoteApiReplyError(reason);
}

} // namespace

const ApiFieldTable& DynadotFieldTable()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const ApiFieldTable table = buildFieldTable();
    return table;
}

bool AppendXmlFieldLines(const QString& xml, const QString& element, const QString& label,
                         QString& out, const QString& prefix)
{
    QStringList values;
    // The angle brackets are part of the search, which keeps Name from matching inside ServerName.
    if (ExtractAllBetween(xml, values, u'<' + element + u'>',
                          QLatin1String("</") + element + u'>') == 0)
        return false;
    const bool timestamp = isTimestampElement(element);
    for (QString value : std::as_const(values)) {
        // Only name servers are dropped when empty; another empty element still prints its label.
        // The method returns true even if this skips all the values, since the element was
        // present.
        if (value.isEmpty() && label == QLatin1String("Name Server"))
            continue;
        if (timestamp && IsAllDigits(value)) {
            // More than ten digits is taken as milliseconds: 1700000000123 loses its last three
            // digits and becomes 1700000000, while a ten-digit value is formatted as it is.
            if (value.size() > kSecondsDigits)
                value.chop(kMillisecondDigits);
            value = FormatApiTimestamp(value);
        }
        out += prefix + label + QLatin1String(": ") + value + u'\n';
    }
    return true;
}

QString DynadotContactText(const QString& reply, const QString& role)
{
    // An error reply holds no contact: it gives no lines rather than its
    // raw text.
    QString block;
    if (!ExtractBetweenRaw(reply, QStringLiteral("<Contact>"), QStringLiteral("</Contact>"), block))
        return {};
    QString lines;
    // With the role Admin, a City element holding Oslo prints as "Admin City: Oslo".
    const QString prefix = role + u' ';
    for (const auto& [element, label] : DynadotFieldTable()) {
        // The table labels Name as Domain, which fits a domain reply. In a contact the same
        // element names the contact, so it keeps its own name and prints as "Registrant Name", for
        // example.
        const QString shown = element == QLatin1String("Name") ? element : label;
        AppendXmlFieldLines(block, element, shown, lines, prefix);
    }
    return lines;
}

QString DynadotFetchContact(const QString& key, const QString& domainReply, const QString& role,
                            ApiContactCache& cache)
{
    QString block;
    // The search for the id is confined to the role's own block, since the domain reply holds a
    // ContactId for several roles.
    if (!ExtractBetweenRaw(domainReply, u'<' + role + u'>', QLatin1String("</") + role + u'>',
                           block))
        return {};
    QString id;
    if (!ExtractBetween(block, QStringLiteral("<ContactId>"), QStringLiteral("</ContactId>"), id))
        return {};
    if (const QString* cached = cache.find(id))
        return DynadotContactText(*cached, role);
    const std::optional<QString> reply = RunApiRequest(
        commandAddress(key, QStringLiteral("get_contact&contact_id=")) + PercentEncoded(id),
        role + QString::fromUtf16(kWhoisTag));
    if (!reply)
        return {};
    // Whatever reply arrived is cached, even one without a contact, so its id is not asked for
    // again. When no reply came nothing is cached, and the next role with the same id tries once
    // more.
    cache.add(id, *reply);
    return DynadotContactText(*reply, role);
}

int DynadotListDomains(QStringList& list, int /*limit*/)
{
    const QString key = GetApiProfileValue(QString::fromUtf16(kKeyName));
    const std::optional<QString> reply =
        RunApiRequest(commandAddress(key, QStringLiteral("list_domain")),
                      QStringLiteral("*::::APIWHOIS_LIST_DYNADOT"));
    // The return value is the size of the whole list, including names that were there before the
    // call: five old names and three new ones give 8.
    if (!reply)
        return static_cast<int>(list.size());
    // Noting an error does not end the method; the same reply is still searched for names.
    noteDynadotError(*reply);
    QStringList names;
    ExtractAllBetween(*reply, names, QStringLiteral("<Name>"), QStringLiteral("</Name>"));
    AppendImportableDomainNames(names, list);
    return static_cast<int>(list.size());
}

QString DynadotDomainText(const QString& domain)
{
    const QString web = WebClientWhois(domain, registrar().webClientName);
    // The script's text is returned as it stands, without the footer and without a call to
    // Dynadot.
    if (!web.isEmpty())
        return web;
    const QString key = GetApiProfileValue(QString::fromUtf16(kKeyName));
    const std::optional<QString> reply = RunApiRequest(
        commandAddress(key, QStringLiteral("domain_info&domain=")) + PercentEncoded(domain),
        domain + QString::fromUtf16(kWhoisTag));
    if (!reply)
        return {};
    // The cache lives only for this call, so a later request for the domain fetches its contacts
    // afresh.
    ApiContactCache cache;
    const QString registrant =
        DynadotFetchContact(key, *reply, QStringLiteral("Registrant"), cache);
    const QString admin = DynadotFetchContact(key, *reply, QStringLiteral("Admin"), cache);
    const QString billing = DynadotFetchContact(key, *reply, QStringLiteral("Billing"), cache);
    // The role serves both as the element to look up and as the line prefix, so these lines begin
    // with "Technical".
    const QString tech = DynadotFetchContact(key, *reply, QStringLiteral("Technical"), cache);
    QString text;
    for (const auto& [element, label] : DynadotFieldTable())
        AppendXmlFieldLines(*reply, element, label, text, QString());
    // The contacts are printed in a different order from the one they were fetched in: the
    // technical contact comes second here.
    text += registrant + tech + admin + billing;
    // The footer is added only to a text that has lines, so that an empty result still tells the
    // caller nothing was obtained.
    if (!text.isEmpty())
        text += registrar().footer;
    return text;
}

void StartDynadotListRequest(const QString& marker, int number)
{
    RegistrarRequests::instance().startList(registrar(), marker, number);
}

void StartDynadotWhoisRequest(const QString& domain)
{
    RegistrarRequests::instance().startWhois(registrar(), domain);
}
