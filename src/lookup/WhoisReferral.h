#pragma once

#include <QString>
#include <QStringView>

#include <memory>

class WhoisTokenSettings;

/// The referral in a registry's whois reply to the registrar's whois server,
/// which drives the second lookup, and the referral of an IP whois reply to
/// the regional registry that holds the network.
///
/// A referral is outside input that names the next server to connect to, so
/// only a host name or an https address is accepted; anything else means no
/// referral. Reading a reply never changes the settings.
class WhoisReferral final
{
public:
    explicit WhoisReferral(std::shared_ptr<WhoisTokenSettings> settings);
    /// A reader over the current whois profile's settings.
    static WhoisReferral current();

    /// The registrar's whois server named in the reply, or the empty text:
    /// the "related" link of an RDAP reply (the server itself when the link
    /// leads back to the service that answered); else the rest of the line after
    /// the server's "Whois Server Token" ("{IGNORE}" turns referrals off);
    /// else the value after "Registrar WHOIS Server:".
    QString GetRegistrarWhoisServer(const QString& reply, const QString& server) const;

    /// The next server to ask about an IP address: the "ReferralServer:" of
    /// the default IP whois server's reply (with its port), the regional
    /// registry the reply names, or the same server again for the last
    /// network handle "(NET...)" of the reply, which becomes `query`.
    QString GetIpWhoisReferral(const QString& reply, const QString& server, int& port,
                               QString& query) const;

    /// The referral as accepted: trimmed, and either a host name (letters,
    /// digits and "-" in dot-separated labels of at most 63 characters, at
    /// most 253 in all) or an https address without spaces; else empty.
    static QString AcceptedReferral(QStringView text);

private:
    std::shared_ptr<WhoisTokenSettings> m_settings;
};
