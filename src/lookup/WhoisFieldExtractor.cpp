/*
 * Turns a token key and a server into a parsed setting, then lets the token functions read a
 * value, block or list of values out of the reply with it. Each public read goes through one
 * cached lookup, which holds the answering server's parsed settings until the server or the
 * store's generation changes. Single fields are one lookup and one extraction; name servers and
 * statuses repeat the extraction over a shrinking rest of the text. The cache is changed inside
 * const methods without a lock, so one instance must not be shared between threads.
 */
#include "lookup/WhoisFieldExtractor.h"

#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "lookup/BuiltInTokenList.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisTextSpans.h"
#include "lookup/WhoisTokenLanguage.h"
#include "lookup/WhoisTokenSetting.h"
#include "lookup/WhoisTokenSettings.h"
#include "lookup/WhoisWords.h"
#include "platform/ProfileStore.h"

namespace {

constexpr int kMaxStatuses = 8;
constexpr int kMaxNameServersFromLines = 4;
constexpr qsizetype kMinCleanedLength = 256;
constexpr QStringView kNameServerRestTrim = u"-: \r\n";

const QString kRdapNameServerObject =
    QStringLiteral("nameservers:objectClassName: nameserver\nnameservers:ldhName: ");
const QString kRdapNameServerLine = QStringLiteral("\nnameservers:ldhName: ");
// The registrar whose replies give a contact handle as the registrant, with
// the name two lines further down.
const QString kHandleRegistrarMark = QStringLiteral("Moniker Whois Server");
const QString kHandleOwnerSetting = QStringLiteral("Registrant [@@#L#2");

/// A static text without copying it.
QString text(const char16_t* s)
{
    // The string refers to the characters of `s` without owning them, so `s` must end in a null
    // and outlive every copy. The static key constants do; a temporary buffer would not.
    return QString::fromRawData(reinterpret_cast<const QChar*>(s),
                                std::char_traits<char16_t>::length(s));
}

} // namespace

WhoisFieldExtractor::WhoisFieldExtractor(std::shared_ptr<WhoisTokenSettings> settings)
    : m_settings(std::move(settings))
{
}

WhoisFieldExtractor WhoisFieldExtractor::current()
{
    return WhoisFieldExtractor(WhoisTokenSettings::current());
}

// Returns a shared pointer of its own, so the setting stays alive while further settings are asked
// for. Methods that use one setting for several extractions take it from here rather than by
// reference.
std::shared_ptr<const WhoisTokenSetting>
WhoisFieldExtractor::setting(const QString& server, const QString& tokenKey, int listNumber) const
{
    return heldSetting(server, tokenKey, listNumber);
}

const std::shared_ptr<const WhoisTokenSetting>&
WhoisFieldExtractor::heldSetting(const QString& server, const QString& tokenKey,
                                 int listNumber) const
{
    // Read before the settings are parsed: should the store change in between, the older number is
    // kept and the next call parses again. Read afterwards, it could mark stale settings as
    // current.
    const quint64 generation = m_settings->store()->generation();
    if (generation != m_generation || !m_serverSettings || !SameText(server, m_server)) {
        m_generation = generation;
        m_server = server;
        m_serverSettings = m_settings->parsedSettingsOf(server);
    }
    if (m_serverSettings) {
        const WhoisTokenSettings::ServerSettings& list = *m_serverSettings;
        // The start position is not reset when another server's list is loaded, and is one past
        // the end after the last entry was found, so the search must accept a start at or beyond
        // the list's size.
        const size_t at = WhoisTokenSettings::findIn(list, tokenKey, listNumber, m_nextEntry);
        if (at < list.size()) {
            m_nextEntry = at + 1;
            return list[at].setting;
        }
    }
    // Reached when the server's list lacks this key and list number. The member owns the result,
    // as a reference is returned and a local pointer would leave it dangling.
    m_parsed = m_settings->setting(server, tokenKey, listNumber);
    m_serverSettings.reset(); // taken anew, with the setting just parsed
    return m_parsed;
}

QString WhoisFieldExtractor::field(QStringView within, const WhoisReply& reply,
                                   const QString& server, const QString& tokenKey,
                                   int listNumber) const
{
    return ExtractTokenValue(within, settingOf(server, tokenKey, listNumber), true, &reply);
}

QString WhoisFieldExtractor::ExtractWhoisField(const WhoisReply& reply, const QString& server,
                                               const QString& tokenKey, int listNumber) const
{
    return field(reply.view(), reply, server, tokenKey, listNumber);
}

QString WhoisFieldExtractor::ExtractWhoisBlock(const WhoisReply& reply, const QString& server,
                                               const QString& tokenKey, int listNumber) const
{
    return ExtractTokenBlock(reply.view(), settingOf(server, tokenKey, listNumber), &reply);
}

QString WhoisFieldExtractor::ExtractMultiLineField(const WhoisReply& reply, const QString& server,
                                                   const QString& tokenKey, int listNumber) const
{
    return ExtractMultiLineValues(reply.view(), settingOf(server, tokenKey, listNumber), &reply);
}

int WhoisFieldExtractor::rdapNameServers(const QString& reply, QStringList& list) const
{
    QString rest = reply;
    for (;;) {
        // Each pass removes what it found (and every identical copy), so the
        // loop ends.
        bool objectForm = true;
        // The longer form is tried first because it contains the shorter one: matching the plain
        // line first would take the name out and leave the class line behind.
        qsizetype at = IndexOfNoCase(rest, kRdapNameServerObject);
        qsizetype start = at + kRdapNameServerObject.size();
        qsizetype end = at < 0 ? -1 : rest.indexOf(u'\n', start);
        if (end < 0) {
            objectForm = false;
            at = IndexOfNoCase(rest, kRdapNameServerLine);
            start = at + kRdapNameServerLine.size();
            end = at < 0 ? -1 : rest.indexOf(u'\n', start);
        }
        if (end < 0)
            break;
        const QString value = rest.sliced(start, end - start);
        rest.remove(rest.sliced(at, end + 1 - at));
        // Only the plain form is trimmed, so "ns1.example.com." becomes "ns1.example.com" there,
        // while a name from the object form is kept as written.
        list.append(objectForm ? value : TrimChars(value, u". ").toString());
    }
    return int(list.size());
}

int WhoisFieldExtractor::ExtractNameServers(const WhoisReply& reply, const QString& server,
                                            QStringList& list) const
{
    if (reply.isRdap())
        return rdapNameServers(reply.text(), list);

    // One setting for every pass: nothing is written in between.
    const auto nameServer = setting(server, text(WhoisTokenKeys::kNameServerToken),
                                    BuiltInTokenListNumber::kNameServer);
    QStringView rest = reply.view();
    for (;;) {
        // The extraction gets a copy, so `rest` stays in place and the next start is worked out
        // from where the value stands in it.
        QStringView within = rest;
        const QString value = ExtractTokenValue(within, *nameServer, true, &reply);
        if (value.isEmpty())
            break;
        // The value is a piece of the text, so it is found and the text
        // shrinks with every pass.
        const qsizetype at = rest.indexOf(value);
        if (at < 0)
            break;
        rest = TrimChars(rest.sliced(at + value.size()), kNameServerRestTrim);
        // A value without a host name adds nothing but does not end the loop, as `rest` has
        // already moved past it.
        const QString host = FirstHostNameWord(value);
        if (!host.isEmpty())
            list.append(host);
    }
    // Counts the whole list, including names the caller put in before. With one name found and
    // four more on the lines below, three are added and the fourth is left out.
    if (list.size() == 1) {
        while (list.size() < kMaxNameServersFromLines && !rest.isEmpty()) {
            const qsizetype end = IndexOfLineBreak(rest);
            const QStringView line = end < 0 ? rest : rest.first(end);
            rest = TrimChars(rest.sliced(line.size()), kNameServerRestTrim);
            const QString host = FirstHostNameWord(line);
            if (!host.isEmpty())
                list.append(host);
        }
    }
    return int(list.size());
}

QString WhoisFieldExtractor::ExtractWhoisPhone(const WhoisReply& reply, const QString& server,
                                               const QString& tokenKey, int valueList,
                                               int blockList) const
{
    const QString value = ExtractWhoisField(reply, server, tokenKey, valueList);
    // The value counts only if all of it is a phone number; otherwise the block is searched, using
    // its own built-in list number.
    if (!value.isEmpty() && IsPhoneNumber(value))
        return value;
    return FirstPhoneWord(ExtractWhoisBlock(reply, server, tokenKey, blockList));
}

QString WhoisFieldExtractor::ExtractWhoisEmail(const WhoisReply& reply, const QString& server,
                                               const QString& tokenKey, int listNumber) const
{
    const auto emailSetting = setting(server, tokenKey, listNumber);
    QStringView whole = reply.view();
    const QString email = FirstEmailWord(ExtractTokenValue(whole, *emailSetting, true, &reply));
    if (!email.isEmpty())
        return email;
    return FirstEmailWord(ExtractTokenBlock(reply.view(), *emailSetting, &reply));
}

QString WhoisFieldExtractor::ExtractWhoisStatus(const WhoisReply& reply, const QString& server,
                                                QString& result, QString* first) const
{
    const auto statusSetting =
        setting(server, text(WhoisTokenKeys::kStatusToken), BuiltInTokenListNumber::kStatus);
    QStringView rest = reply.view();
    QStringList statuses;
    for (int pass = 0; pass < kMaxStatuses; ++pass) {
        // Nothing else in the loop moves `rest`, so getting from one status to the next depends on
        // this call advancing it.
        QString status = ExtractTokenValue(rest, *statusSetting, false, &reply);
        if (pass == 0 && first)
            *first = status;
        if (status.isEmpty())
            break;
        // A value that consisted of nothing but a link is empty now and ends the reading, so later
        // statuses are not looked at.
        StripEppStatusLinks(status);
        if (status.isEmpty())
            break;
        statuses.append(status);
    }
    SortUnique(true, statuses);
    // Statuses "ok" and "clientHold" give "clientHold,ok,", and the trim drops the last comma.
    // Text already in `result` gets no separator before the first status.
    for (const QString& status : std::as_const(statuses))
        result += status + u',';
    result = TrimChars(result, u" ,\r\n").toString();
    return result;
}

QString WhoisFieldExtractor::ExtractWhoisOwner(const WhoisReply& reply, const QString& server,
                                               QString* field) const
{
    QString owner = ExtractWhoisField(reply, server, text(WhoisTokenKeys::kOwnerToken),
                                      BuiltInTokenListNumber::kOwner);
    if (field)
        *field = owner;
    // Four characters means at least two between the brackets. `field` was filled before this, so
    // it keeps the handle even when the owner is replaced.
    if (owner.size() >= 4 && owner.startsWith(u'[') && owner.endsWith(u']') &&
        ContainsNoCase(reply.text(), kHandleRegistrarMark)) {
        QStringView copy = reply.view();
        owner = ExtractTokenValue(copy, *m_settings->parsed(kHandleOwnerSetting), true, &reply);
        if (owner.contains(u'@')) {
            const qsizetype space = owner.lastIndexOf(u' ');
            if (space >= 0)
                owner.truncate(space);
        }
    }
    return owner;
}

QString WhoisFieldExtractor::ApplyCleanupTokens(QString& text, const QString& server) const
{
    if (text.isEmpty())
        return text;
    const QString tail = m_settings->cleanupToken(server, true);
    const QString head = m_settings->cleanupToken(server, false);
    // The tail goes first, so the head marker is searched for in the shortened text. If the tail
    // cut leaves 300 characters and the head cut would leave 190, only the tail is cut, since 190
    // is below the minimum of 256. Markers are matched with their letter case and removed along
    // with what they cut.
    if (!tail.isEmpty()) {
        const qsizetype at = text.indexOf(tail);
        if (at >= 0) {
            const QStringView cut = QStringView(text).first(at).trimmed();
            if (cut.size() >= kMinCleanedLength)
                text = cut.toString();
        }
    }
    if (!head.isEmpty()) {
        const qsizetype at = text.indexOf(head);
        if (at >= 0) {
            const QStringView cut = QStringView(text).sliced(at + head.size()).trimmed();
            if (cut.size() >= kMinCleanedLength)
                text = cut.toString();
        }
    }
    text = text.trimmed();
    return text;
}
