#pragma once

#include <QString>
#include <QStringView>

#include <memory>

class WhoisReply;
class WhoisTokenSettings;

/// The text the whois-result handler stores for a lookup that failed.
inline constexpr char16_t kLookupFailedText[] = u"Lookup Failed";
/// The text stored instead when the domain's whois server is not known.
inline constexpr char16_t kUnknownWhoisServerText[] =
    u"Unable to do whois lookup because the whois server is not known or not configured.";

/// Whether a whois or RDAP reply shows a domain as registered, judged by the
/// server's "Search Token" (texts whose presence means "not registered", or,
/// after "~", texts a registered reply always holds), else by built-in
/// not-registered phrases. The first built-in phrase that matches a server's
/// reply becomes that server's token.
class WhoisAvailability final
{
public:
    explicit WhoisAvailability(std::shared_ptr<WhoisTokenSettings> settings);
    /// A judge over the current whois profile's settings.
    static WhoisAvailability current();

    /// True when the reply holds a built-in not-registered phrase; the
    /// phrase found first (of the main list, or a whole short reply) is
    /// stored as the server's "Search Token". With the reply prepared (see
    /// IsDomainRegistered), one that cannot hold any phrase of the main list
    /// is not scanned for them.
    bool MatchesNotFoundPhrases(const QString& reply, const QString& server,
                                const WhoisReply* prepared = nullptr);
    /// The same test without learning: true when the reply holds a
    /// built-in not-registered phrase.
    static bool HoldsNotFoundPhrase(const QString& reply, const WhoisReply* prepared = nullptr);
    /// False when the reply shows the domain as not registered. With the
    /// reply prepared, the phrases it cannot hold are passed over unread.
    bool IsDomainRegistered(const QString& reply, const QString& server,
                            const WhoisReply* prepared = nullptr);

    /// True for the texts stored for a failed lookup (empty, "Lookup
    /// Failed", the unknown-server explanation): they say nothing about the
    /// domain, so no availability may be decided from them.
    static bool IsFailedLookupText(QStringView reply);
    /// True for a server's refusal to answer for now (a query rate or
    /// connection limit reached): such a reply may still carry a
    /// not-registered phrase, so it must not decide the availability either.
    static bool IsRefusedQuery(QStringView reply);
    /// The same for `reply`, the text of `prepared` or a piece of it: a
    /// reply whose runs show that it cannot hold any of the phrases, in any
    /// letter case, is not scanned.
    static bool IsRefusedQuery(QStringView reply, const WhoisReply& prepared);
    /// False for the replies above: the caller then leaves the domain's
    /// availability as it was. Asked before IsDomainRegistered, so that no
    /// token is learnt from such a reply either.
    static bool CanDecideAvailability(QStringView reply);
    /// The same for `reply`, the text of `prepared` or a piece of it, with
    /// the refusals it cannot hold passed over unread.
    static bool CanDecideAvailability(QStringView reply, const WhoisReply& prepared);

private:
    void learn(const QString& server, const QString& phrase);

    std::shared_ptr<WhoisTokenSettings> m_settings;
};
