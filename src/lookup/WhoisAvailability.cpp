#include "lookup/WhoisAvailability.h"

#include "foundation/TextHelpers.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisTokenSettings.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisTextSpans.h"
#include "lookup/WhoisTokenSetting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace {

/// Not-registered phrases, matched with regard to case, in this order.
constexpr QStringView kNotFoundPhrases[] = {
    u"Domain not found",
    u"No entries found for the selected source",
    u"ERROR:101: no entries found",
    u"DOMAIN NOT FOUND",
    u"Status: Not Registered",
    u"Above domain name is not registered",
    u"Domain Not Found",
    u"Status:\tAVAILABLE",
    u"is not a registered domain",
    u"No domain records were found to match",
    u"NO MATCH for domain",
    u"% No match",
    u"No data was found to match the request criteria",
    u"% nothing found",
    u"Domain Status: Available",
    u"Requested Domain cannot be found",
    u"No matching record.",
    u"The queried object does not exist",
    u"Domain Status: No Object Found",
};

/// The length of the shortest not-registered phrase.
const qsizetype kNotFoundWindow = [] {
    qsizetype shortest = kNotFoundPhrases[0].trimmed().size();
    for (const QStringView phrase : kNotFoundPhrases)
        shortest = std::min(shortest, phrase.trimmed().size());
    return shortest;
}();

/// Phrases that count only at the end of a line, in any case.
constexpr QStringView kLineEndPhrases[] = {u"NOT FOUND", u"No match", u"no data found"};

/// Whole replies shorter than kShortReplyLength that mean "not registered".
constexpr QStringView kShortReplies[] = {
    u"NOT FOUND", u"not found", u"Not Found", u"Not found",    u"NO MATCH",
    u"no match",  u"No Match",  u"No match",  u"not found...",
};
constexpr qsizetype kShortReplyLength = 32;

/// Words of servers that refuse a query because of a rate or connection
/// limit, matched without regard to case. Kept specific: the usage terms that
/// many replies carry speak of "too many queries" in general.
constexpr QStringView kRefusalPhrases[] = {
    u"Too many requests",   u"Too many connections", u"limit exceeded",
    u"exceeded your quota", u"query quota",          u"access control limit reached",
    u"per second allowed",  u"Request Denied",       u"Still in grace period",
};

/// The length of the shortest refusal phrase.
constexpr qsizetype kRefusalWindow = [] {
    qsizetype shortest = kRefusalPhrases[0].size();
    for (const QStringView phrase : kRefusalPhrases)
        shortest = std::min(shortest, phrase.size());
    return shortest;
}();

/// What the RDAP transport writes for an HTTP 404 answer.
constexpr QStringView kRdapNotFound = u"RDAP: 404:Domain not found";

/// True when one of kLineEndPhrases stands, in any case, just before a line
/// end of the reply: the line ends are few, so only their places are looked
/// at.
bool holdsLineEndPhrase(QStringView reply)
{
    // The phrases' last letters in any case: a line whose last character
    // is another ASCII one ends in none of them.
    static const auto lastLetters = [] {
        std::array<bool, 128> last{};
        for (const QStringView phrase : kLineEndPhrases) {
            const char16_t c = phrase.back().unicode();
            last[QChar::toLower(c)] = last[QChar::toUpper(c)] = true;
        }
        return last;
    }();
    for (qsizetype end = IndexOfLineBreak(reply); end >= 0;
         end = IndexOfLineBreak(reply, end + 1)) {
        const char16_t before = end > 0 ? reply[end - 1].unicode() : u'\n';
        if (before < 128 && !lastLetters[before])
            continue;
        for (const QStringView phrase : kLineEndPhrases)
            if (reply.first(end).endsWith(phrase, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

bool endsWithLineEndPhrase(QStringView reply)
{
    for (const QStringView phrase : kLineEndPhrases)
        if (reply.endsWith(phrase, Qt::CaseInsensitive))
            return true;
    return false;
}

/// Whether the reply holds a built-in not-registered phrase, and the phrase
/// a server learns from it (empty when the match teaches nothing).
struct PhraseMatch
{
    bool found = false;
    QString learnt;
};

/// The first of kNotFoundPhrases (in list order) that the reply holds; -1
/// when none. One pass: a phrase is compared only where its first two
/// characters stand.
int firstNotFoundPhrase(QStringView reply)
{
    static_assert(std::size(kNotFoundPhrases) <= 32);
    // By ASCII character, the phrases that have it first (second): a pair
    // of characters is a candidate for the phrases of both masks.
    struct Masks
    {
        std::array<quint32, 128> first{};
        std::array<quint32, 128> second{};
    };
    static const Masks masks = [] {
        Masks m;
        for (size_t i = 0; i < std::size(kNotFoundPhrases); ++i) {
            const QStringView phrase = kNotFoundPhrases[i].trimmed();
            Q_ASSERT(phrase.size() >= 2 && phrase[0].unicode() < 128 && phrase[1].unicode() < 128);
            m.first[phrase[0].unicode()] |= quint32(1) << i;
            m.second[phrase[1].unicode()] |= quint32(1) << i;
        }
        return m;
    }();
    // A window as long as the shortest phrase moves over the reply; the two
    // characters at its end tell how far it may move without passing the
    // start of a phrase.
    static const std::vector<quint8> shifts = [] {
        std::vector<quint8> table(128 * 128, quint8(kNotFoundWindow - 1));
        for (const QStringView untrimmed : kNotFoundPhrases) {
            const QStringView phrase = untrimmed.trimmed();
            for (qsizetype q = 1; q < kNotFoundWindow; ++q) {
                const size_t pair = phrase[q - 1].unicode() * 128 + phrase[q].unicode();
                table[pair] = std::min(table[pair], quint8(kNotFoundWindow - 1 - q));
            }
        }
        return table;
    }();
    const char16_t* units = reply.utf16();
    quint32 found = 0;
    for (qsizetype at = 0; at + kNotFoundWindow <= reply.size(); ++at) {
        const char16_t a = units[at + kNotFoundWindow - 2];
        const char16_t b = units[at + kNotFoundWindow - 1];
        // Characters beyond ASCII stand in no phrase: the window moves past
        // them.
        const qsizetype shift = (a | b) < 0x80 ? shifts[a * 128 + b]
                                : b >= 0x80    ? kNotFoundWindow
                                               : kNotFoundWindow - 1;
        if (shift > 0) {
            at += shift - 1;
            continue;
        }
        if ((units[at] | units[at + 1]) >= 128)
            continue;
        quint32 candidates = masks.first[units[at]] & masks.second[units[at + 1]] & ~found;
        for (int i = 0; candidates; ++i, candidates >>= 1) {
            if (!(candidates & 1))
                continue;
            const QStringView phrase = kNotFoundPhrases[i].trimmed();
            if (reply.size() - at >= phrase.size() && reply.sliced(at, phrase.size()) == phrase)
                found |= quint32(1) << i;
        }
        if (found & 1)
            break;
    }
    return found ? std::countr_zero(found) : -1;
}

/// With `prepared` (whose text is `reply` or holds it), the main list is
/// scanned only when the reply's runs allow one of its phrases.
PhraseMatch findNotFoundPhrase(const QString& reply, const WhoisReply* prepared)
{
    const bool mayHoldPhrase =
        !prepared ||
        std::any_of(std::begin(kNotFoundPhrases), std::end(kNotFoundPhrases),
                    [&](QStringView phrase) { return prepared->mayHoldText(phrase.trimmed()); });
    const int phrase = mayHoldPhrase ? firstNotFoundPhrase(reply) : -1;
    if (phrase >= 0)
        return {true, kNotFoundPhrases[phrase].trimmed().toString()};
    if (holdsLineEndPhrase(reply))
        return {true, QString()};
    if (reply.size() < kShortReplyLength) {
        for (const QStringView phrase : kShortReplies)
            if (reply == phrase)
                return {true, phrase.toString()};
        if (ContainsNoCase(reply, u"not found") || ContainsNoCase(reply, u"no match"))
            return {true, QString()};
    }
    // Stored replies are trimmed: the last line has lost its line end. Asked
    // last, so that a whole short reply still teaches its phrase.
    return {endsWithLineEndPhrase(reply), QString()};
}

} // namespace

WhoisAvailability::WhoisAvailability(std::shared_ptr<WhoisTokenSettings> settings)
    : m_settings(std::move(settings))
{
}

WhoisAvailability WhoisAvailability::current()
{
    return WhoisAvailability(WhoisTokenSettings::current());
}

void WhoisAvailability::learn(const QString& server, const QString& phrase)
{
    if (!server.isEmpty())
        WhoisServerSettings(m_settings->store()).SetServerSearchToken(server, phrase);
}

bool WhoisAvailability::MatchesNotFoundPhrases(const QString& reply, const QString& server,
                                               const WhoisReply* prepared)
{
    const PhraseMatch match = findNotFoundPhrase(reply, prepared);
    if (!match.learnt.isEmpty())
        learn(server, match.learnt);
    return match.found;
}

bool WhoisAvailability::HoldsNotFoundPhrase(const QString& reply, const WhoisReply* prepared)
{
    return findNotFoundPhrase(reply, prepared).found;
}

bool WhoisAvailability::IsDomainRegistered(const QString& reply, const QString& server,
                                           const WhoisReply* prepared)
{
    // `prepared` is the reply itself, so its text is the one searched.
    const auto holds = [&](QStringView phrase) {
        return prepared ? prepared->holdsText(phrase) : reply.contains(phrase);
    };
    if (holds(kRdapNotFound))
        return false;
    const QString token = ReplaceTokenEscapes(m_settings->searchToken(server)).trimmed();
    if (token.isEmpty())
        return !MatchesNotFoundPhrases(reply, server, prepared);
    for (QStringView alternative : QStringView(token).tokenize(u'|')) {
        alternative = alternative.trimmed();
        if (alternative.isEmpty())
            continue;
        if (alternative.startsWith(u'~')) {
            if (!holds(alternative.sliced(1)))
                return false;
        } else if (holds(alternative)) {
            return false;
        }
    }
    return true;
}

bool WhoisAvailability::IsFailedLookupText(QStringView reply)
{
    const QStringView trimmed = reply.trimmed();
    return trimmed.isEmpty() || EqualsNoCase(trimmed, QStringView(kLookupFailedText)) ||
           EqualsNoCase(trimmed, QStringView(kUnknownWhoisServerText));
}

bool WhoisAvailability::IsRefusedQuery(QStringView reply)
{
    // One pass over the reply: the phrases are compared only where the
    // first two letters of one of them stand, and most places are skipped
    // (see below). Two ASCII characters find their phrases in a table; other
    // characters are case-folded first.
    static constexpr auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            return u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u;
        return c.toCaseFolded().unicode();
    };
    static const auto starts = [] {
        std::array<std::pair<char16_t, char16_t>, std::size(kRefusalPhrases)> pairs{};
        for (size_t i = 0; i < pairs.size(); ++i)
            pairs[i] = {QChar(kRefusalPhrases[i][0]).toCaseFolded().unicode(),
                        QChar(kRefusalPhrases[i][1]).toCaseFolded().unicode()};
        return pairs;
    }();
    static_assert(std::size(kRefusalPhrases) <= 16);
    // By ASCII character, the phrases whose first (second) letter it is in
    // any case: a pair of characters is a candidate for the phrases of both.
    struct Masks
    {
        std::array<quint16, 128> first{};
        std::array<quint16, 128> second{};
    };
    static const Masks asciiMasks = [] {
        Masks m;
        for (char16_t c = 0; c < 128; ++c)
            for (size_t i = 0; i < starts.size(); ++i) {
                if (starts[i].first == fold(QChar(c)))
                    m.first[c] |= quint16(1u << i);
                if (starts[i].second == fold(QChar(c)))
                    m.second[c] |= quint16(1u << i);
            }
        return m;
    }();
    const auto matchesAt = [&](qsizetype at, quint16 phrases) {
        for (size_t i = 0; phrases; ++i, phrases >>= 1) {
            if (!(phrases & 1))
                continue;
            // Every phrase has a third character, which rules out most
            // places before the whole phrase is compared.
            const QStringView phrase = kRefusalPhrases[i];
            if (reply.size() - at >= phrase.size() && fold(reply[at + 2]) == fold(phrase[2]) &&
                reply.sliced(at, phrase.size()).compare(phrase, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    const auto phrasesAt = [&](qsizetype at) {
        const char16_t unit = reply[at].unicode();
        const char16_t next = reply[at + 1].unicode();
        if ((unit | next) < 0x80)
            return quint16(asciiMasks.first[unit] & asciiMasks.second[next]);
        quint16 phrases = 0;
        const char16_t first = fold(QChar(unit));
        const char16_t second = fold(QChar(next));
        for (size_t i = 0; i < starts.size(); ++i)
            if (starts[i].first == first && starts[i].second == second)
                phrases |= quint16(1u << i);
        return phrases;
    };
    // A window as long as the shortest phrase moves over the reply; the two
    // ASCII characters at its end tell how far it may move without passing
    // the start of a phrase (other characters move it by one).
    static const std::vector<quint8> shifts = [] {
        std::vector<quint8> table(128 * 128, quint8(kRefusalWindow - 1));
        for (const QStringView phrase : kRefusalPhrases)
            for (qsizetype q = 1; q < kRefusalWindow; ++q)
                for (char16_t a = 0; a < 128; ++a) {
                    if (fold(QChar(a)) != fold(phrase[q - 1]))
                        continue;
                    for (char16_t b = 0; b < 128; ++b)
                        if (fold(QChar(b)) == fold(phrase[q]))
                            table[a * 128 + b] =
                                std::min(table[a * 128 + b], quint8(kRefusalWindow - 1 - q));
                }
        return table;
    }();
    const char16_t* units = reply.utf16();
    for (qsizetype at = 0; at + kRefusalWindow <= reply.size();) {
        const char16_t a = units[at + kRefusalWindow - 2];
        const char16_t b = units[at + kRefusalWindow - 1];
        const qsizetype shift = (a | b) < 0x80 ? shifts[a * 128 + b] : 0;
        if (shift > 0) {
            at += shift;
            continue;
        }
        const quint16 phrases = phrasesAt(at);
        if (phrases && matchesAt(at, phrases))
            return true;
        ++at;
    }
    return false;
}

namespace {

/// Per refusal phrase and place in it, the keys of every run of three
/// characters that can stand there in a text holding the phrase in any
/// letter case: each character may be any one whose case folding is the
/// phrase character's (beyond ASCII too, such as the long s for "s"). A
/// text that lacks all runs of one place cannot hold the phrase.
std::vector<std::vector<std::vector<quint16>>> refusalRunKeys()
{
    // The units that fold to each ASCII character (surrogates fold as
    // pairs, never to ASCII).
    std::array<std::vector<char16_t>, 128> byFold;
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        if (QChar::isSurrogate(u))
            continue;
        const char32_t folded = QChar::toCaseFolded(u);
        if (folded < 128)
            byFold[folded].push_back(char16_t(u));
    }
    const auto variants = [&](QChar c) -> const std::vector<char16_t>& {
        return byFold[c.toCaseFolded().unicode()];
    };
    std::vector<std::vector<std::vector<quint16>>> keys;
    for (const QStringView phrase : kRefusalPhrases) {
        std::vector<std::vector<quint16>> places;
        for (qsizetype i = 0; i + 3 <= phrase.size(); ++i) {
            std::vector<quint16> place;
            for (const char16_t a : variants(phrase[i]))
                for (const char16_t b : variants(phrase[i + 1]))
                    for (const char16_t c : variants(phrase[i + 2])) {
                        const QChar run[] = {QChar(a), QChar(b), QChar(c)};
                        place.push_back(WhoisReply::gramKey(run));
                    }
            places.push_back(std::move(place));
        }
        keys.push_back(std::move(places));
    }
    return keys;
}

} // namespace

bool WhoisAvailability::IsRefusedQuery(QStringView reply, const WhoisReply& prepared)
{
    static const std::vector<std::vector<std::vector<quint16>>> keys = refusalRunKeys();
    for (const auto& places : keys) {
        const bool mayHold =
            std::all_of(places.begin(), places.end(), [&](const std::vector<quint16>& place) {
                return prepared.mayHoldAnyRun(place);
            });
        if (mayHold)
            return IsRefusedQuery(reply);
    }
    return false;
}

bool WhoisAvailability::CanDecideAvailability(QStringView reply)
{
    return !IsFailedLookupText(reply) && !IsRefusedQuery(reply);
}

bool WhoisAvailability::CanDecideAvailability(QStringView reply, const WhoisReply& prepared)
{
    return !IsFailedLookupText(reply) && !IsRefusedQuery(reply, prepared);
}
