/*
 * Reads the domain names of a Namecheap account page by page, and the record of a single domain as
 * "label: value" lines. callAddress puts the four credentials from the profile in front of each
 * command, and isOk decides from the root's Status whether a reply is used. The domain path asks
 * the web client first, then needs both getInfo and getContacts to succeed before it writes any
 * line. The list path appends to the caller's list until a page brings nothing new, a late page is
 * short, or a limit is reached.
 */
#include "services/NamecheapClient.h"

#include "services/ApiAddress.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiRequest.h"
#include "services/ApiWebClient.h"
#include "services/ImportedDomainName.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"
#include "services/XmlReplyReader.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/TextHelpers.h"

namespace {

constexpr char16_t kNamecheapClientRegistrarName[] = u"Namecheap";
constexpr int kNamecheapClientPageSize = 100;
constexpr int kNamecheapClientMaxPages = 10000;
/// A page shorter than a full one ends the paging from this page on.
constexpr int kShortPageEndsAfter = 2;

// Dereferenced without a test, so FindRegistrar must know the name constant above.
const RegistrarInfo& registrar()
{
    return *FindRegistrar(QString::fromUtf16(kNamecheapClientRegistrarName));
}

QString callAddress(const QString& command, const QString& parameters)
{
    // Each row pairs a query parameter with the profile key that holds its value. The two
    // spellings differ, so a parameter can't be used to look up its own value.
    static const char16_t* const credentials[][2] = {{u"ApiUser", u"Namecheap API User"},
                                                     {u"ApiKey", u"Namecheap API Key"},
                                                     {u"UserName", u"Namecheap User Name"},
                                                     {u"ClientIp", u"Namecheap IP Address"}};
    QString address = NamecheapBaseUrl();
    // Only the first parameter follows "?"; the separator then changes to "&", giving
    // "?ApiUser=...&ApiKey=...&UserName=...&ClientIp=...", after which the command can be joined
    // with "&".
    QChar separator = u'?';
    for (const auto& [parameter, key] : credentials) {
        address += separator + QString::fromUtf16(parameter) + u'=' +
                   PercentEncoded(GetApiProfileValue(QString::fromUtf16(key)));
        separator = u'&';
    }
    return address + QLatin1String("&Command=") + command + u'&' + parameters;
}

/// Every Namecheap reply carries Status="OK" on its root, or "ERROR" with
/// the error numbers (such as 1011150, a client address that is not
/// allowed, or 500000, too many requests).
bool isOk(const QString& reply)
{
    const std::optional<QString> status = ReadXmlRootAttribute(reply, QStringLiteral("Status"));
    return status && status->compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
}

/// An error reply tells why in its first Errors/Error element.
void noteNamecheapError(const QString& reply)
{
    const std::optional<QString> status = ReadXmlRootAttribute(reply, QStringLiteral("Status"));
    // A reply without a Status, or with one other than "ERROR", is not noted, although isOk
    // refuses it as well.
    if (!status || status->compare(QLatin1String("ERROR"), Qt::CaseInsensitive) != 0)
        return;
    NoteApiReplyError(ReadXmlPath(reply, {QStringLiteral("ApiResponse"), QStringLiteral("Errors"),
                                          QStringLiteral("Error")})
                          .value_or(QString()));
}

/// The first element's value in the text; empty when missing.
QString elementValue(const QString& text, const QString& element)
{
    QString value;
    ExtractBetween(text, u'<' + element + u'>', QLatin1String("</") + element + u'>', value);
    return value;
}

/// From the first "<role" through the end of the next "</role>"; empty
/// when there is none. Entities stay for the values to decode.
QString roleBlock(const QString& reply, const QString& role)
{
    // The tag is searched without its ">" so that an opening tag with attributes is found too.
    const qsizetype start = IndexOfNoCase(reply, u'<' + role);
    if (start < 0)
        return {};
    const QString close = QLatin1String("</") + role + u'>';
    // The search for the end starts right behind "<role", and the result includes both tags. For
    // "<Tech>x</Tech>" the start is 0, the search begins at 5, finds the closing tag at 7, and the
    // block is 14 characters long.
    const qsizetype end = IndexOfNoCase(reply, close, start + role.size() + 1);
    return end < 0 ? QString() : reply.mid(start, end + close.size() - start);
}

} // namespace

// The rows set the order of the printed lines. NamecheapContactText also relies on FirstName
// standing before LastName, and on the exact spelling of both, to put the full name together.
const ApiFieldTable& NamecheapContactFieldTable()
{
    static const ApiFieldTable table{
        {QStringLiteral("OrganizationName"), QStringLiteral("Organization")},
        {QStringLiteral("JobTitle"), QStringLiteral("JobTitle")},
        {QStringLiteral("FirstName"), QStringLiteral("First Name")},
        {QStringLiteral("LastName"), QStringLiteral("Last Name")},
        {QStringLiteral("Address1"), QStringLiteral("Address")},
        {QStringLiteral("Address2"), QStringLiteral("Street")},
        {QStringLiteral("City"), QStringLiteral("City")},
        {QStringLiteral("StateProvince"), QStringLiteral("State")},
        {QStringLiteral("PostalCode"), QStringLiteral("Postal Code")},
        {QStringLiteral("Country"), QStringLiteral("Country")},
        {QStringLiteral("Phone"), QStringLiteral("Phone")},
        {QStringLiteral("EmailAddress"), QStringLiteral("Email")},
        {QStringLiteral("PhoneExt"), QStringLiteral("Phone Ext")}};
    return table;
}

QString NamecheapBaseUrl()
{
    return RegistrarApiBase(QString::fromUtf16(kNamecheapClientRegistrarName),
                            QStringLiteral("xml.response"));
}

QString NamecheapRequest(const QString& domain, const QString& command)
{
    return RunApiRequest(
               callAddress(command, QLatin1String("DomainName=") + PercentEncoded(domain)),
               domain + QLatin1String("::::APIWHOIS_NAMECHEAP"))
        .value_or(QString());
}

QString NamecheapContactText(const QString& contactsReply, const QString& role)
{
    const QString block = roleBlock(contactsReply, role);
    // The block is looked up under the full role before the label is shortened: "AuxBilling" finds
    // its element in the reply but prints as "Billing".
    QString label = role;
    label.remove(QLatin1String("Aux"));
    QString lines;
    QString name;
    for (const auto& [element, fieldLabel] : NamecheapContactFieldTable()) {
        const QString value = elementValue(block, element);
        // A missing element still gives its line, with an empty value; when the whole role block
        // is missing, all lines are printed that way.
        lines += label + u' ' + fieldLabel + QLatin1String(": ") + value + u'\n';
        if (element == QLatin1String("FirstName"))
            name += value + u' ';
        else if (element == QLatin1String("LastName"))
            name += value;
    }
    // The name is complete only after the loop, so its line is put in front of the collected ones
    // here.
    return label + QLatin1String(" Name: ") + name + u'\n' + lines;
}

int NamecheapListDomains(QStringList& list, int limit)
{
    for (int page = 1; page <= kNamecheapClientMaxPages; ++page) {
        const std::optional<QString> reply = RunApiRequest(
            callAddress(
                QStringLiteral("namecheap.domains.getList"),
                QStringLiteral("Page=%1&PageSize=%2").arg(page).arg(kNamecheapClientPageSize)),
            QStringLiteral("*::::APIWHOIS_LIST_NAMECHEAP"));
        // Stays 0 when the call fails or the reply is not OK, which ends the paging below and
        // keeps the names of earlier pages.
        int added = 0;
        if (reply && isOk(*reply)) {
            QStringList names;
            ExtractAllBetween(*reply, names, QStringLiteral("Name=\""), QStringLiteral("\""));
            added = AppendImportableDomainNames(names, list);
        } else if (reply) {
            noteNamecheapError(*reply);
        }
        // A short count does not stop pages 1 and 2: 40 names on page 1 still lead to page 2,
        // while 99 on page 3 end the loop. The limit is tested after a page is appended, so the
        // list may exceed it: starting empty with a limit of 150, two full pages leave 200 names.
        if (added == 0 || (added < kNamecheapClientPageSize && page > kShortPageEndsAfter) ||
            (limit > 0 && list.size() >= limit))
            break;
        // Reached only when the last permitted page gave no reason to stop, so the account may
        // hold more domains than were listed.
        if (page == kNamecheapClientMaxPages)
            NoteApiListPageCap();
    }
    return static_cast<int>(list.size());
}

QString NamecheapDomainText(const QString& domain)
{
    const QString web = WebClientWhois(domain, registrar().webClientName);
    if (!web.isEmpty())
        return web;
    // A text with empty dates and contacts would replace good data: without
    // both answers nothing is returned.
    const QString info = NamecheapRequest(domain, QStringLiteral("namecheap.domains.getInfo"));
    QString details;
    // The details are taken raw, leaving entities for elementValue to decode. A refusal here also
    // saves the second call.
    if (!isOk(info) || !ExtractBetweenRaw(info, QStringLiteral("<DomainDetails>"),
                                          QStringLiteral("</DomainDetails>"), details))
        return {};
    const QString contacts =
        NamecheapRequest(domain, QStringLiteral("namecheap.domains.getContacts"));
    if (!isOk(contacts))
        return {};
    QString text = QLatin1String("Domain Name: ") + domain + u'\n';
    text += QLatin1String("Creation Date: ") +
            elementValue(details, QStringLiteral("CreatedDate")) + u'\n';
    text += QLatin1String("Expiry Date: ") + elementValue(details, QStringLiteral("ExpiredDate")) +
            u'\n';
    QStringList servers;
    // Searches the whole reply, because details holds only what stands between the DomainDetails
    // tags.
    ExtractAllBetween(info, servers, QStringLiteral("<Nameserver>"),
                      QStringLiteral("</Nameserver>"));
    for (const QString& server : std::as_const(servers))
        text += QLatin1String("Name Server: ") + server + u'\n';
    // These are the element names of the reply, not labels, and their order is the order of the
    // contact sections in the text.
    for (const char16_t* role : {u"Registrant", u"Tech", u"Admin", u"AuxBilling"})
        text += NamecheapContactText(contacts, QString::fromUtf16(role));
    return text + registrar().footer;
}

void StartNamecheapListRequest(const QString& marker, int number)
{
    RegistrarRequests::instance().startList(registrar(), marker, number);
}

void StartNamecheapWhoisRequest(const QString& domain)
{
    RegistrarRequests::instance().startWhois(registrar(), domain);
}
