/*
 * Finds in a whois reply the next server to ask. Server names taken from reply text pass through
 * AcceptedReferral; names from the caller or the built-in registry table are returned as they are.
 * For a registrar the sources are tried in order (RDAP link, the server's own token, the common
 * label), and the first one present decides, even when its value is refused. For an IP address the
 * result is another server, or the same server with a new query. An empty result means there is
 * nobody further to ask.
 */
#include "lookup/WhoisReferral.h"

#include "foundation/HtmlHelpers.h"
#include "foundation/TextHelpers.h"
#include "lookup/WhoisDefaults.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisTextSpans.h"
#include "lookup/WhoisTokenSettings.h"
#include "lookup/WhoisTokenSetting.h"

#include <QStringList>

namespace {

constexpr qsizetype kMaxHostLength = 253;
constexpr qsizetype kMaxLabelLength = 63;
constexpr qsizetype kMaxUrlLength = 2048;
constexpr int kMaxPort = 65535;

// Matches only where the href line directly follows the rel line, since the text spans the line
// break.
const QString kRdapRelatedLink = QStringLiteral("links:rel: related\nlinks:href:");
const QString kRegistrarServerLabel = QStringLiteral("Registrar WHOIS Server:");
const QString kIgnoreToken = QStringLiteral("{IGNORE}");
const QString kIpReferralLabel = QStringLiteral("ReferralServer:");

/// The regional registries an allocation line of the default IP whois
/// server points to, in the order they are tested.
struct RegionalRegistry
{
    const char16_t* allocation;
    const char16_t* server;
};
constexpr RegionalRegistry kRegionalRegistries[] = {
    {u"NetType:    Allocated to APNIC", u"whois.apnic.net"},
    {u"NetType:    Allocated to LACNIC", u"whois.lacnic.net"},
    {u"NetType:    Allocated to RIPE NCC", u"whois.ripe.net"},
};

/// The rest of the line after the first `label`; null when the label is
/// missing or no line break follows it.
QStringView restOfLine(QStringView text, QStringView label)
{
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return QStringView();
    const qsizetype start = at + label.size();
    const qsizetype end = IndexOfLineBreak(text, start);
    if (end < 0)
        return QStringView();
    // A label at the very end of its line gives an empty but non-null view, so callers can tell
    // "no value" from "no label".
    return text.sliced(start, end - start);
}

bool isHostLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > kMaxLabelLength)
        return false;
    if (label.front() == u'-' || label.back() == u'-')
        return false;
    for (const QChar c : label) {
        const char16_t u = c.unicode();
        const bool ldh = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                         (u >= u'0' && u <= u'9') || u == u'-';
        if (!ldh)
            return false;
    }
    return true;
}

bool isHostName(QStringView text)
{
    if (text.isEmpty() || text.size() > kMaxHostLength)
        return false;
    // tokenize keeps empty parts, so "a..b" and "a." are refused. A single label without a dot
    // passes.
    for (QStringView label : text.tokenize(u'.'))
        if (!isHostLabel(label))
            return false;
    return true;
}

bool isHttpsAddress(QStringView text)
{
    const QLatin1String scheme("https://");
    if (text.size() <= scheme.size() || text.size() > kMaxUrlLength ||
        !text.startsWith(scheme, Qt::CaseInsensitive))
        return false;
    for (const QChar c : text)
        if (c.isSpace() || c.unicode() < 0x20 || c == u'"' || c == u'<' || c == u'>')
            return false;
    const QStringView rest = text.sliced(scheme.size());
    const qsizetype slash = rest.indexOf(u'/');
    QStringView host = slash < 0 ? rest : rest.first(slash);
    // The port is cut off so that the host alone is tested; a bracketed IPv6 host fails, as "[" is
    // no label character.
    const qsizetype colon = host.indexOf(u':');
    if (colon >= 0)
        host = host.first(colon);
    return isHostName(host);
}

/// The service part of an RDAP address or server text: the text before
/// "/domain/", without the slashes at its end.
QStringView rdapServiceBase(QStringView address)
{
    address = address.trimmed();
    const qsizetype at = address.indexOf(u"/domain/", 0, Qt::CaseInsensitive);
    if (at >= 0)
        address = address.first(at);
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

/// True when a registry's "related" link names the service that answered
/// (the server asked, or the address on the reply's first line): following
/// it would only ask the same question again.
bool isLinkToItself(QStringView reply, QStringView server, QStringView link)
{
    const QStringView target = rdapServiceBase(link);
    if (target.isEmpty())
        return false;
    if (EqualsNoCase(target, rdapServiceBase(server)))
        return true;
    // Has to match the heading that WhoisQuery.cpp puts on an RDAP reply's first line.
    const QStringView heading = u"RDAP: ";
    const qsizetype lineEnd = reply.indexOf(u'\n');
    const QStringView firstLine = reply.first(lineEnd < 0 ? reply.size() : lineEnd);
    return firstLine.startsWith(heading) &&
           EqualsNoCase(target, rdapServiceBase(firstLine.sliced(heading.size())));
}

} // namespace

WhoisReferral::WhoisReferral(std::shared_ptr<WhoisTokenSettings> settings)
    : m_settings(std::move(settings))
{
}

WhoisReferral WhoisReferral::current()
{
    return WhoisReferral(WhoisTokenSettings::current());
}

QString WhoisReferral::AcceptedReferral(QStringView text)
{
    // The value after a label often starts with a blank; trimming takes it off before the host
    // test, which refuses blanks.
    const QStringView trimmed = text.trimmed();
    if (isHostName(trimmed) || isHttpsAddress(trimmed))
        return trimmed.toString();
    return QString();
}

QString WhoisReferral::GetRegistrarWhoisServer(const QString& reply, const QString& server) const
{
    if (WhoisReply::IsRdapText(reply)) {
        QString link;
        // The added line break ends a link that stands on the last line. A link back to the same
        // service returns the server, so the caller does not get the empty text that means no
        // referral.
        if (ExtractBetweenRaw(reply + u'\n', kRdapRelatedLink, QStringLiteral("\n"), link))
            return isLinkToItself(reply, server, link) ? server : AcceptedReferral(link);
    }

    const QString token = m_settings->whoisServerToken(server);
    if (!token.isEmpty()) {
        if (token.compare(kIgnoreToken, Qt::CaseInsensitive) == 0)
            return QString();
        const QStringView value = restOfLine(reply, token);
        // A token found with no usable value ends the search here; the common label is not tried.
        if (!value.isNull())
            return AcceptedReferral(value);
    }
    // The server's own token may be missing from this one reply; it stays
    // as the user set it.
    // Registrars often give their web whois page here; only a host counts.
    const QStringView value = restOfLine(reply, kRegistrarServerLabel);
    // This also drops an https address, which AcceptedReferral would take after a token.
    if (value.isNull() || value.contains(u'/'))
        return QString();
    return AcceptedReferral(value);
}

// port changes only with an accepted ReferralServer, and query only when a network handle is
// returned.
QString WhoisReferral::GetIpWhoisReferral(const QString& reply, const QString& server, int& port,
                                          QString& query) const
{
    if (server.compare(QString::fromUtf16(WhoisDefaults::kDefaultIpWhoisServer),
                       Qt::CaseInsensitive) == 0) {
        const QStringView line = restOfLine(reply, kIpReferralLabel);
        // A ReferralServer line that is refused skips the registry table and goes on to the
        // handles.
        if (!line.isNull()) {
            QString target = line.toString();
            target.remove(QLatin1String("rwhois://"));
            target.remove(QLatin1String("whois://"));
            int targetPort = port;
            const qsizetype colon = target.indexOf(u':');
            if (colon >= 0) {
                targetPort = ReadLeadingNumber(QStringView(target).sliced(colon + 1));
                target.truncate(colon);
            }
            const QString accepted = AcceptedReferral(target);
            if (!accepted.isEmpty() && targetPort >= 1 && targetPort <= kMaxPort) {
                port = targetPort;
                return accepted;
            }
        } else {
            for (const RegionalRegistry& registry : kRegionalRegistries)
                if (reply.contains(QString::fromUtf16(registry.allocation)))
                    return QString::fromUtf16(registry.server);
        }
    }

    QStringList handles;
    CollectMarkedBlocks(reply, QStringLiteral("(NET"), QStringLiteral(")"), handles);
    if (handles.isEmpty())
        return QString();
    QString handle = handles.last();
    // The handle comes out bare whether or not the block keeps its brackets: "(NET-A-1)" becomes
    // "NET-A-1".
    while (handle.startsWith(u'('))
        handle.remove(0, 1);
    while (handle.endsWith(u')'))
        handle.chop(1);
    query = handle;
    return server;
}
