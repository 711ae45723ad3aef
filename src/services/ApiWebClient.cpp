/*
 * Asks a configured web address for a registrar's domain list or for the whois text of one domain.
 * The address is split into a base and a key, the request's own query goes between them, and
 * RunApiRequest sends the result on the calling thread. Other parts of the configured query are
 * dropped. With no address set, both calls return an empty result without a request.
 */
#include "services/ApiWebClient.h"

#include "services/ApiAddress.h"
#include "services/ApiRequest.h"
#include "services/RegistrarName.h"
#include "platform/RegistryProfile.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

constexpr int kCheckedTokens = 22;

QString configuredAddress()
{
    return GetProfileString(QString::fromUtf16(kWhoisSettingsSection),
                            QString::fromUtf16(kApiWebClientUrlKey));
}

// The address must already hold its "?" part, since the key is joined with "&".
QString withKey(QString address, const QString& key)
{
    // The key was typed as part of an address: decoded first, so it is not
    // encoded twice.
    if (!key.isEmpty())
        address += QLatin1String("&k=") + PercentEncoded(QUrl::fromPercentEncoding(key.toUtf8()));
    return address;
}

QString serverFor(const QString& webClientName)
{
    return GetRegistrarDefaultWhoisServer(webClientName);
}

/// A token is a name when its first "." is not its first character; any
/// other token with a separator or sign in it makes the reply invalid.
bool tokenRejected(const QString& token)
{
    if (token.indexOf(u'.') >= 1)
        return false;
    // The list is already split at blanks, commas and semicolons, so only "+" and "-" can still
    // match: "not-found" is rejected, "OK" passes.
    for (const QChar c : QStringLiteral("\r\n ;+-\t,"))
        if (token.contains(c))
            return true;
    return false;
}

} // namespace

WebClientAddress SplitWebClientAddress(const QString& address)
{
    WebClientAddress out;
    qsizetype at = address.indexOf(QLatin1String("&k="));
    // Below 1 covers both not found and a match at the very start. "h/p?k=abc&x=1" gives the base
    // "h/p" and the key "abc".
    if (at < 1)
        at = address.indexOf(QLatin1String("?k="));
    if (at >= 1) {
        out.key = address.mid(at + 3);
        const qsizetype amp = out.key.indexOf(u'&');
        if (amp >= 1)
            out.key.truncate(amp);
    }
    const qsizetype query = address.indexOf(u'?');
    out.base = query < 0 ? address : address.left(query);
    return out;
}

int WebClientDomainList(QStringList& list, const QString& webClientName, const QString& marker)
{
    const QString address = configuredAddress();
    if (address.isEmpty())
        return 0;
    QString server = serverFor(webClientName);
    if (server.isEmpty())
        server = webClientName;
    const WebClientAddress parts = SplitWebClientAddress(address);
    const QString url =
        withKey(parts.base + QLatin1String("?dl&s=") + PercentEncoded(server), parts.key);
    const QString tag =
        QStringLiteral("%1::::APIWHOIS_LIST_%2_%3").arg(0).arg(webClientName, marker).toUpper();
    const std::optional<QString> reply = RunApiRequest(url, tag);
    if (!reply || reply->contains(QLatin1String("Error:")))
        return 0;
    static const QRegularExpression separators(QStringLiteral("[\\n\\r\\t; ,]+"));
    const QStringList tokens = reply->split(separators, Qt::SkipEmptyParts);
    // Only the leading tokens are checked, and nothing is appended until they pass, so a rejected
    // reply leaves the caller's list as it was.
    for (qsizetype i = 0; i < tokens.size() && i < kCheckedTokens; ++i)
        if (tokenRejected(tokens.at(i)))
            return 0;
    list.append(tokens);
    return static_cast<int>(tokens.size());
}

QString WebClientWhois(const QString& domain, const QString& webClientName)
{
    const QString address = configuredAddress();
    if (address.isEmpty())
        return {};
    const WebClientAddress parts = SplitWebClientAddress(address);
    const QString url = withKey(parts.base + QLatin1String("?d=") + PercentEncoded(domain) +
                                    QLatin1String("&s=") + PercentEncoded(serverFor(webClientName)),
                                parts.key);
    const QString tag = QStringLiteral("%1::::APIWHOIS_%2").arg(domain, webClientName).toUpper();
    // A timed-out or cancelled request and an empty reply look the same to the caller.
    return RunApiRequest(url, tag).value_or(QString());
}
