/*
 * Reads Internet.bs replies as lines of "key=value" and prints them as "label: value" with the
 * labels of the field table. The domain operation asks the user's web script first, then the
 * registrar, and goes on only when the status line reports success. The list operation makes one
 * request and picks the names out of the lines whose key begins with "domain_". Both send the
 * credentials in the query string, and both split their reply through replyLines, so the helpers
 * below can rely on non-empty lines without line ends.
 */
#include "services/InternetBsClient.h"

#include "services/ApiAddress.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiRequest.h"
#include "services/ApiWebClient.h"
#include "services/ImportedDomainName.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"

#include <QRegularExpression>

#include <optional>

namespace {

constexpr char16_t kInternetBsClientRegistrarName[] = u"InternetBS";
constexpr char16_t kMasked[] = u"*******";

const RegistrarInfo& registrar()
{
    // The registrar table must hold an entry under this name, since the result is dereferenced
    // unchecked.
    return *FindRegistrar(QString::fromUtf16(kInternetBsClientRegistrarName));
}

/// The credentials as query parameters.
QString credentials()
{
    const QString key = GetApiProfileValue(QStringLiteral("InternetBS Access Key"));
    const QString password = GetApiProfileValue(QStringLiteral("InternetBS Password"));
    return QLatin1String("apiKey=") + PercentEncoded(key) + QLatin1String("&password=") +
           PercentEncoded(password);
}

QStringList replyLines(const QString& reply)
{
    // A run of line ends counts as one break, so CR LF pairs and blank lines leave no empty
    // entries. The expression is static so that it is built only once.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return reply.split(breaks, Qt::SkipEmptyParts);
}

/// The value of the first "key=value" line of `key` (ignoring case),
/// trimmed; nothing when there is none.
std::optional<QString> lineValue(const QStringList& lines, QLatin1String key)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Requiring at least one character before the sign rejects lines with no "=" (-1) and
        // lines with an empty key (0). The split is at the first sign, so "a=b=c" has the value
        // "b=c".
        if (eq >= 1 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

/// Internet.bs begins every reply with a "status" line; anything but
/// SUCCESS is an error (wrong credentials, a domain not in the account).
bool reportsSuccess(const QStringList& lines)
{
    const std::optional<QString> status = lineValue(lines, QLatin1String("status"));
    // A missing status counts as failure, which also covers a request that brought no reply.
    return status && status->compare(QLatin1String("SUCCESS"), Qt::CaseInsensitive) == 0;
}

/// An error reply tells why on its "message" line.
void noteInternetBsError(const QStringList& lines)
{
    // A reply without any status line is left alone here; only a status other than success is
    // noted.
    if (lineValue(lines, QLatin1String("status")) && !reportsSuccess(lines))
        NoteApiReplyError(lineValue(lines, QLatin1String("message")).value_or(QString()));
}

ApiFieldTable buildFieldTable()
{
    static const char16_t* const head[][2] = {{u"status", u"Status"},
                                              {u"domain", u"Domain"},
                                              {u"expirationdate", u"Expiry Date"},
                                              {u"registrarlock", u"Registrar Lock"},
                                              {u"autorenew", u"Auto Renew"},
                                              {u"privatewhois", u"Private Whois"},
                                              {u"domainstatus", u"REGISTRAR LOCKED"}};
    static const char16_t* const roles[][2] = {{u"contacts_registrant_", u"Registrant"},
                                               {u"contacts_technical_", u"Tech"},
                                               {u"contacts_admin_", u"Admin"},
                                               {u"contacts_billing_", u"Billing"}};
    static const char16_t* const fields[][2] = {{u"firstname", u"First Name"},
                                                {u"lastname", u"Last Name"},
                                                {u"email", u"Email"},
                                                {u"phonenumber", u"Phone"},
                                                {u"organization", u"Organization"},
                                                {u"city", u"City"},
                                                {u"state", u"State"},
                                                {u"street", u"Street"},
                                                {u"street2", u"Street2"},
                                                {u"street3", u"Street3"},
                                                {u"postalcode", u"ZIP"},
                                                {u"countrycode", u"Country Code"},
                                                {u"country", u"Country"}};
    // The table has 70 rows: 7 at the head, 4 roles with 13 fields each, 3 single rows and 8 name
    // servers. A role and a field join into one row, so "contacts_admin_city" is labelled "Admin
    // City".
    ApiFieldTable table;
    for (const auto& row : head)
        table.append({QString::fromUtf16(row[0]), QString::fromUtf16(row[1])});
    for (const auto& role : roles)
        for (const auto& field : fields)
            table.append({QString::fromUtf16(role[0]) + QString::fromUtf16(field[0]),
                          QString::fromUtf16(role[1]) + u' ' + QString::fromUtf16(field[1])});
    // The technical contact's postal code has always read "tech ZIP".
    for (auto& row : table)
        if (row.first == QLatin1String("contacts_technical_postalcode"))
            row.second = QStringLiteral("tech ZIP");
    table.append({QStringLiteral("dnssec"), QStringLiteral("DNSSEC")});
    table.append({QStringLiteral("price_ispremium"), QStringLiteral("Premium Price")});
    table.append({QStringLiteral("transferauthinfo"), QStringLiteral("Transfer Auth")});
    // The numbered keys share one label, so "nameserver_0" and "nameserver_1" print as two "Name
    // Server" lines. A key beyond 7 has no row and is printed under its own name.
    for (int i = 0; i <= 7; ++i)
        table.append({QStringLiteral("nameserver_%1").arg(i), QStringLiteral("Name Server")});
    return table;
}

QString labelOf(const QString& key)
{
    // Whole keys are compared, so "street" does not catch "street2". A key that is not in the
    // table is returned unchanged, which keeps its line in the output.
    for (const auto& [from, to] : InternetBsFieldTable())
        if (from.compare(key, Qt::CaseInsensitive) == 0)
            return to;
    return key;
}

} // namespace

const ApiFieldTable& InternetBsFieldTable()
{
    static const ApiFieldTable table = buildFieldTable();
    return table;
}

QString InternetBsBaseUrl()
{
    return RegistrarApiBase(QString::fromUtf16(kInternetBsClientRegistrarName), QString());
}

QString InternetBsRequest(const QString& domain, const QString& command)
{
    // The command is the path, such as "Domain/Info", and the domain is added as the last
    // parameter. A failed request gives an empty string, which the caller cannot tell from an
    // empty reply; reportsSuccess refuses both.
    return RunApiRequest(InternetBsBaseUrl() + command + u'?' + credentials() +
                             QLatin1String("&Domain=") + PercentEncoded(domain),
                         domain + QLatin1String("::::APIWHOIS_INTERNETBS"))
        .value_or(QString());
}

int InternetBsListDomains(QStringList& list, int limit)
{
    const std::optional<QString> reply =
        RunApiRequest(InternetBsBaseUrl() + QLatin1String("Domain/List/?") + credentials(),
                      QStringLiteral("*::::APIWHOIS_LIST_INTERNETBS"));
    if (!reply)
        return static_cast<int>(list.size());
    const QStringList lines = replyLines(*reply);
    noteInternetBsError(lines);
    int count = 0;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // The underscore matters: "domain_0=example.com" gives a name, while a key such as
        // "domaincount" is passed over. The prefix is matched with its case, unlike the keys in
        // lineValue.
        if (line.startsWith(QLatin1String("domain_")) && eq >= 1) {
            const QString name = line.mid(eq + 1).trimmed();
            if (IsImportableDomainName(name)) {
                list.append(name);
                ++count;
            }
        }
        // The limit cuts what is taken from the reply, not what is requested. It counts only names
        // added by this call, while the return value is the size of the whole list: five old names
        // and a limit of 3 can return 8.
        if (limit > 0 && count >= limit)
            break;
    }
    return static_cast<int>(list.size());
}

QString InternetBsDomainText(const QString& domain)
{
    const QString web = WebClientWhois(domain, registrar().webClientName);
    if (!web.isEmpty())
        return web;
    const QStringList lines = replyLines(InternetBsRequest(domain, QStringLiteral("Domain/Info")));
    if (!reportsSuccess(lines))
        return {};
    QString out;
    QString name;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 1)
            continue;
        // The comparisons below use the label, not the registrar's key. Changing "Transfer Auth"
        // in the table without changing it here would print the transfer code in clear.
        const QString key = labelOf(line.left(eq));
        QString value = line.mid(eq + 1);
        if (key.compare(QLatin1String("Transfer Auth"), Qt::CaseInsensitive) == 0)
            value = QString::fromUtf16(kMasked);
        // The first name sets the variable and the last name is appended, so the first-name line
        // has to come earlier in the reply. "Ann" and then "Lee" give "Ann Lee".
        if (key.compare(QLatin1String("Registrant First Name"), Qt::CaseInsensitive) == 0)
            name = value;
        else if (key.compare(QLatin1String("Registrant Last Name"), Qt::CaseInsensitive) == 0)
            name += u' ' + value;
        out += key + QLatin1String(": ") + value + u'\n';
    }
    // The full name is known only after the loop, so its line follows all the others.
    if (!name.isEmpty())
        out += QLatin1String("Registrant Name: ") + name + u'\n';
    // No check for an empty text is needed: a successful reply has at least its status line, and
    // that has been printed.
    return out + registrar().footer;
}

void StartInternetBsListRequest(const QString& marker, int number)
{
    RegistrarRequests::instance().startList(registrar(), marker, number);
}

void StartInternetBsWhoisRequest(const QString& domain)
{
    RegistrarRequests::instance().startWhois(registrar(), domain);
}
