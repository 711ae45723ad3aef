/*
 * Reads the domain names of a NameSilo account and the record of a single domain through the XML
 * API, and writes the record as "label: value" lines. Every call goes to an address built by
 * commandAddress, which carries the API key from the profile. The domain path asks the web client
 * first, then getDomainInfo, then contactList for the contact ids named in that reply, and closes
 * with the registrar's footer. The list path is one call whose names are appended to the caller's
 * list.
 */
#include "services/NameSiloClient.h"

#include "services/ApiAddress.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiRequest.h"
#include "services/ApiWebClient.h"
#include "services/CAPIContactInfo.h"
#include "services/ImportedDomainName.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"
#include "services/XmlReplyReader.h"
#include "foundation/CsvTextFunctions.h"
#include "foundation/HtmlHelpers.h"

namespace {

constexpr char16_t kNameSiloClientRegistrarName[] = u"NameSilo";
/// NameSilo's reply code of a successful call.
constexpr char16_t kSuccessCode[] = u"300";

// The result of FindRegistrar is dereferenced without a test, so the name constant must stay one
// that it knows.
const RegistrarInfo& registrar()
{
    return *FindRegistrar(QString::fromUtf16(kNameSiloClientRegistrarName));
}

// The address ends with the key's value, so a caller adds further parameters with a leading "&";
// listDomains needs none and uses it as it is.
QString commandAddress(const QString& command)
{
    return NameSiloBaseUrl() + command + QLatin1String("?version=1&type=xml&key=") +
           PercentEncoded(GetApiProfileValue(QStringLiteral("NameSilo API Key")));
}

/// The first element's value; empty when missing. `raw` keeps entities for
/// the values inside a block to decode.
QString elementValue(const QString& text, const QString& element, bool raw = false)
{
    QString value;
    const QString open = u'<' + element + u'>';
    const QString close = QLatin1String("</") + element + u'>';
    if (raw)
        ExtractBetweenRaw(text, open, close, value);
    else
        ExtractBetween(text, open, close, value);
    return value;
}

QString roleLabel(const QString& role)
{
    // Only two roles are shortened: "administrative" becomes "admin" and "technical" becomes
    // "tech", while "registrant" and "billing" keep their own word as the label.
    QString label = role == QLatin1String("administrative") ? QStringLiteral("admin")
                    : role == QLatin1String("technical")    ? QStringLiteral("tech")
                                                            : role;
    TitleCase(label);
    return label;
}

QString fieldLabel(QString element)
{
    element.replace(u'_', u' ');
    TitleCase(element);
    return element;
}

// Stricter than noteNameSiloError: only 300 counts here. A reply with code 301 would therefore
// give no domain text, yet would not be noted as an error either.
bool isSuccess(const QString& reply)
{
    const std::optional<QString> code = ReadXmlPath(
        reply, {QStringLiteral("namesilo"), QStringLiteral("reply"), QStringLiteral("code")});
    return code && code->trimmed() == QString::fromUtf16(kSuccessCode);
}

/// NameSilo answers every call with a reply code and its detail: the 3xx
/// codes report success, any other is an error (110, a key that is not
/// valid).
void noteNameSiloError(const QString& reply)
{
    const QString root = QStringLiteral("namesilo");
    const QString answer = QStringLiteral("reply");
    const std::optional<QString> code = ReadXmlPath(reply, {root, answer, QStringLiteral("code")});
    if (!code || code->trimmed().startsWith(u'3'))
        return;
    // An error reply without a detail element is still noted, with an empty text.
    NoteApiReplyError(
        ReadXmlPath(reply, {root, answer, QStringLiteral("detail")}).value_or(QString()));
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. Changing the order here changes the order of the printed contact lines.
const QStringList& NameSiloContactFields()
{
    static const QStringList fields = QStringLiteral("contact_id first_name last_name nickname "
                                                     "company country zip state phone city "
                                                     "address address2 email fax")
                                          .split(u' ');
    return fields;
}

QString NameSiloBaseUrl()
{
    return RegistrarApiBase(QString::fromUtf16(kNameSiloClientRegistrarName),
                            QStringLiteral("api/"));
}

// The parameters are joined on unchanged, so the caller must percent-encode their values first. A
// failed call and an empty reply look the same to the caller.
QString NameSiloRequest(const QString& tagName, const QString& command, const QString& parameters)
{
    return RunApiRequest(commandAddress(command) + u'&' + parameters,
                         tagName + QLatin1String("::::APIWHOIS_NAMESILO"))
        .value_or(QString());
}

QString NameSiloContactText(const QString& contactReply, const QString& role)
{
    const QString label = roleLabel(role);
    QString lines;
    // The tags are matched with their closing ">", so "address" does not pick up "address2". An
    // element such as first_name gives a line that starts with the role label, followed by the
    // name with its underscore turned into a blank.
    for (const QString& element : NameSiloContactFields()) {
        QString value;
        if (ExtractBetween(contactReply, u'<' + element + u'>',
                           QLatin1String("</") + element + u'>', value))
            lines += label + u' ' + fieldLabel(element) + QLatin1String(": ") + value + u'\n';
    }
    return lines;
}

QString NameSiloContact(const QString& contactId, const QString& role, ApiContactCache& cache)
{
    // An empty contact_id would list every contact of the account.
    if (contactId.isEmpty())
        return {};
    if (const QString* cached = cache.find(contactId))
        return NameSiloContactText(*cached, role);
    const QString reply = NameSiloRequest(QStringLiteral("CI"), QStringLiteral("contactList"),
                                          QLatin1String("contact_id=") + PercentEncoded(contactId));
    // The raw reply is cached, not the printed lines, because the same contact may serve several
    // roles and each role needs its own label.
    cache.add(contactId, reply);
    return NameSiloContactText(reply, role);
}

int NameSiloListDomains(QStringList& list, int /*limit*/)
{
    const std::optional<QString> reply =
        RunApiRequest(commandAddress(QStringLiteral("listDomains")),
                      QStringLiteral("*::::APIWHOIS_LIST_NAMESILO"));
    if (!reply)
        return static_cast<int>(list.size());
    // Noting an error does not end the function: the names are still looked for, and the return
    // value is the size of the whole list, including entries it held before the call.
    noteNameSiloError(*reply);
    QStringList names;
    ExtractAllBetween(*reply, names, QStringLiteral("<domain>"), QStringLiteral("</domain>"));
    AppendImportableDomainNames(names, list);
    return static_cast<int>(list.size());
}

QString NameSiloDomainText(const QString& domain)
{
    const QString web = WebClientWhois(domain, registrar().webClientName);
    if (!web.isEmpty())
        return web;
    // A text with empty dates would replace good data: an error reply gives
    // nothing.
    const QString info = NameSiloRequest(domain, QStringLiteral("getDomainInfo"),
                                         QLatin1String("domain=") + PercentEncoded(domain));
    if (!isSuccess(info))
        return {};
    // The outer blocks are read raw so that entities are decoded only at the innermost value.
    // Decoded earlier, an "&lt;" inside a value would turn into "<" and could be taken for a tag.
    const QString reply = elementValue(info, QStringLiteral("reply"), true);
    const QString ids = elementValue(reply, QStringLiteral("contact_ids"), true);
    const QString servers = elementValue(reply, QStringLiteral("nameservers"), true);

    QString text = QLatin1String("Domain Name: ") + domain + u'\n';
    QStringList nameservers;
    // The opening pattern lacks its ">" so that a tag with attributes matches too. It would also
    // match "<nameservers>", which is why only the inside of that block is searched.
    ExtractAllBetween(servers, nameservers, QStringLiteral("<nameserver"),
                      QStringLiteral("</nameserver>"));
    for (const QString& entry : std::as_const(nameservers)) {
        // Cuts off the rest of the opening tag: an entry of ' position="1">ns1.example.com' gives
        // "ns1.example.com".
        const qsizetype close = entry.indexOf(u'>');
        text += QLatin1String("Nameserver: ") + (close < 0 ? entry : entry.mid(close + 1)) + u'\n';
    }
    // The cache lives for this one domain, so an id shared by all four roles is requested once and
    // printed four times.
    ApiContactCache cache;
    for (const char16_t* role : {u"registrant", u"administrative", u"billing", u"technical"}) {
        const QString name = QString::fromUtf16(role);
        text += NameSiloContact(elementValue(ids, name).trimmed(), name, cache);
    }
    text +=
        QLatin1String("Created Date: ") + elementValue(reply, QStringLiteral("created")) + u'\n';
    text += QLatin1String("Expiry Date: ") + elementValue(reply, QStringLiteral("expires")) + u'\n';
    text += QLatin1String("Status: ") + elementValue(reply, QStringLiteral("status")) + u'\n';
    return text + registrar().footer;
}

void StartNameSiloListRequest(const QString& marker, int number)
{
    RegistrarRequests::instance().startList(registrar(), marker, number);
}

void StartNameSiloWhoisRequest(const QString& domain)
{
    RegistrarRequests::instance().startWhois(registrar(), domain);
}
