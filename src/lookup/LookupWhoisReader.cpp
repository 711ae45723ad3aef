#include "lookup/LookupWhoisReader.h"

#include "foundation/DateParser.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "lookup/BuiltInTokenList.h"
#include "lookup/WhoisAvailability.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisReferral.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisServerTable.h"
#include "lookup/WhoisTokenLanguage.h"
#include "lookup/WhoisTokenSetting.h"
#include "lookup/WhoisTokenSettings.h"
#include "lookup/WhoisWords.h"
#include "platform/ProfileStore.h"

#include <functional>
#include <tuple>
#include <vector>

namespace Key = WhoisTokenKeys;
namespace List = BuiltInTokenListNumber;

namespace {

/// A token key as text; the keys are static, so their characters are not
/// copied.
QString key(const char16_t* k)
{
    return QString::fromRawData(reinterpret_cast<const QChar*>(k),
                                std::char_traits<char16_t>::length(k));
}

/// The date of an RDAP event ("registration", "expiration", "last
/// changed"), which an RDAP reply gives in a form of its own.
std::optional<OleDateTime> rdapEventDate(const QString& text, const char16_t* tokenKey)
{
    const char* action = nullptr;
    if (key(tokenKey) == key(Key::kCreatedDateToken))
        action = "registration";
    else if (key(tokenKey) == key(Key::kExpiryDateToken))
        action = "expiration";
    else if (key(tokenKey) == key(Key::kUpdatedDateToken))
        action = "last changed";
    if (!action)
        return std::nullopt;
    QString value;
    const QString start = QStringLiteral("events:eventAction: ") + QLatin1String(action) +
                          QStringLiteral("\nevents:eventDate: ");
    if (!ExtractBetweenRaw(text, start, QStringLiteral("\n"), value))
        return std::nullopt;
    OleDateTime date;
    DateOrderHint hint;
    if (!ParseDate(value, date, hint))
        return std::nullopt;
    return date;
}

/// Reads the dates of one reply in order, each with the order hint the
/// earlier ones settled.
class DateReader
{
public:
    DateReader(const WhoisFieldExtractor& fields, const WhoisReply& reply, const QString& server,
               QString hint)
        : m_fields(fields), m_reply(reply), m_server(server), m_hint(std::move(hint))
    {
    }

    std::optional<OleDateTime> read(const char16_t* tokenKey, int list, bool rdapEvents)
    {
        if (rdapEvents && m_reply.isRdap()) {
            if (auto date = rdapEventDate(m_reply.text(), tokenKey))
                return date;
        }
        const QString value = extract(tokenKey, list);
        OleDateTime date;
        if (!ParseDate(value, date, m_hint))
            return std::nullopt;
        return date;
    }
    const QString& hint() const { return m_hint; }

private:
    /// The field's text; one read again (the creation date of a registry
    /// reply) is taken from the first reading and only parsed again, with
    /// the order hint as it stands now.
    QString extract(const char16_t* tokenKey, int list)
    {
        for (const auto& [readKey, readList, value] : m_read)
            if (readKey == tokenKey && readList == list)
                return value;
        QString value = m_fields.ExtractWhoisField(m_reply, m_server, key(tokenKey), list);
        m_read.emplace_back(tokenKey, list, value);
        return value;
    }

    const WhoisFieldExtractor& m_fields;
    const WhoisReply& m_reply;
    const QString& m_server;
    QString m_hint;
    std::vector<std::tuple<const char16_t*, int, QString>> m_read;
};

} // namespace

LookupWhoisReader::LookupWhoisReader(std::shared_ptr<WhoisTokenSettings> settings,
                                     std::shared_ptr<WhoisServerTable> servers,
                                     qsizetype keptReplyBudget)
    : m_settings(std::move(settings)), m_servers(std::move(servers)), m_kept(keptReplyBudget)
{
}

std::shared_ptr<LookupWhoisReader> LookupWhoisReader::current()
{
    return std::make_shared<LookupWhoisReader>(nullptr, nullptr);
}

std::shared_ptr<WhoisTokenSettings> LookupWhoisReader::settings() const
{
    return m_settings ? m_settings : WhoisTokenSettings::current();
}

QString LookupWhoisReader::registryServer(const QString& domain)
{
    return (m_servers ? m_servers : WhoisServerTable::current())->GetWhoisServerForDomain(domain);
}

QString LookupWhoisReader::registrarServer(const QString& registryText,
                                           const QString& registryServer)
{
    return WhoisReferral(settings()).GetRegistrarWhoisServer(registryText, registryServer);
}

QString LookupWhoisReader::cleanText(const QString& text, const QString& server)
{
    QString copy = text;
    return WhoisFieldExtractor(settings()).ApplyCleanupTokens(copy, server);
}

bool LookupWhoisReader::isFailedLookupText(QStringView text) const
{
    return !WhoisAvailability::CanDecideAvailability(text);
}

namespace {

/// The availability a reply that is no failed lookup tells.
std::optional<QString> decideAvailability(const WhoisReply& reply, const QString& server,
                                          const std::shared_ptr<WhoisTokenSettings>& settings,
                                          const std::function<bool()>& registrationFound)
{
    const QString& text = reply.text();
    if (reply.holdsText(u"resolves to an IP Address"))
        return QStringLiteral("NA [Resolves]");
    if (reply.isRdap())
        return reply.holdsText(u"RDAP: 404:Domain not found") ? QStringLiteral("Available")
                                                              : QStringLiteral("NA");
    WhoisAvailability judge(settings);
    if (settings->searchToken(server).isEmpty()) {
        return judge.MatchesNotFoundPhrases(text, server, &reply) ? QStringLiteral("Available")
                                                                  : QStringLiteral("Setup Error");
    }
    if (!judge.IsDomainRegistered(text, server, &reply))
        return QStringLiteral("Available");
    // Registries change their wording: a reply without the server's own
    // token may still say "not registered" in one of the built-in phrases.
    // One that shows a registration stays registered.
    if (!registrationFound() && WhoisAvailability::HoldsNotFoundPhrase(text, &reply))
        return QStringLiteral("Available");
    return QStringLiteral("NA");
}

/// The full name of the entity whose own roles hold "registrar". The
/// flattened reply writes an entity's roles first and its nested entities
/// after its vcard, so the name stands after the entity's roles and before
/// the roles of the next entity, nested or not.
QString rdapRegistrar(const QString& text)
{
    static const QString registrarRole = QStringLiteral("\nentities:roles: registrar\n");
    static const QString rolesLine = QStringLiteral("entities:roles: ");
    static const QString fullName =
        QStringLiteral("entities:vcardArray: fn\nentities:vcardArray: text\nentities:vcardArray: ");
    qsizetype start = IndexOfNoCase(text, registrarRole);
    if (start < 0)
        return QString();
    start += registrarRole.size();
    // The entity's other roles may follow its registrar role.
    while (QStringView(text).sliced(start).startsWith(rolesLine, Qt::CaseInsensitive)) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            return QString();
        start = end + 1;
    }
    const qsizetype next = IndexOfNoCase(text, rolesLine, start);
    QString name;
    ExtractBetweenRaw(text.sliced(start, (next < 0 ? text.size() : next) - start), fullName,
                      QStringLiteral("\n"), name);
    return name;
}

} // namespace

namespace {

/// The texts of the status and owner settings as the row reading found them
/// on its way (see ExtractWhoisStatus, ExtractWhoisOwner).
struct RowFieldTexts
{
    QString status;
    QString owner;
};

/// The compared values of a reply. With the row values `row` read from the
/// same reply and server (not an RDAP reply, whose dates and registrar the
/// row reads in RDAP's own forms), the values both read the same way are
/// taken from them.
WhoisChangeValues changeValuesOf(const WhoisReply& reply, const WhoisFieldExtractor& fields,
                                 const QString& server, const QString& dateFormat,
                                 const WhoisRowValues* row, bool rowHasNameServers,
                                 const RowFieldTexts* texts = nullptr)
{
    WhoisChangeValues v;
    const bool shared = row && !reply.isRdap();
    if (shared) {
        v.expiry = row->expiry.value_or(OleDateTime::invalid());
        v.created = row->created.value_or(OleDateTime::invalid());
        v.updated = row->updated.value_or(OleDateTime::invalid());
        v.registrar = row->registrar;
        v.adminEmail = row->adminEmail;
        v.registrantEmail = row->registrantEmail;
    } else {
        DateReader dates(fields, reply, server, dateFormat);
        v.expiry = dates.read(Key::kExpiryDateToken, List::kExpiryDate, false)
                       .value_or(OleDateTime::invalid());
        v.created = dates.read(Key::kCreatedDateToken, List::kCreatedDate, false)
                        .value_or(OleDateTime::invalid());
        v.updated = dates.read(Key::kUpdatedDateToken, List::kUpdatedDate, false)
                        .value_or(OleDateTime::invalid());
        v.registrar =
            fields.ExtractWhoisField(reply, server, key(Key::kRegistrarToken), List::kRegistrar);
    }
    v.status = texts
                   ? texts->status
                   : fields.ExtractWhoisField(reply, server, key(Key::kStatusToken), List::kStatus);
    StripEppStatusLinks(v.status);
    v.owner = texts ? texts->owner
                    : fields.ExtractWhoisField(reply, server, key(Key::kOwnerToken), List::kOwner);
    if (!shared) {
        v.adminEmail =
            fields.ExtractWhoisEmail(reply, server, key(Key::kAdminEmailToken), List::kAdminEmail);
        v.registrantEmail = fields.ExtractWhoisEmail(reply, server, key(Key::kRegistrantEmailToken),
                                                     List::kRegistrantEmail);
    }
    QStringList names;
    if (row && rowHasNameServers)
        names = row->nameServers;
    else
        fields.ExtractNameServers(reply, server, names);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& name : names)
        v.nameServers += name + QLatin1Char(',');
    return v;
}

} // namespace

namespace {

/// The settings changeValuesOf reads with.
constexpr std::pair<const char16_t*, int> kComparedSettings[] = {
    {Key::kExpiryDateToken, List::kExpiryDate},
    {Key::kCreatedDateToken, List::kCreatedDate},
    {Key::kUpdatedDateToken, List::kUpdatedDate},
    {Key::kRegistrarToken, List::kRegistrar},
    {Key::kStatusToken, List::kStatus},
    {Key::kOwnerToken, List::kOwner},
    {Key::kAdminEmailToken, List::kAdminEmail},
    {Key::kRegistrantEmailToken, List::kRegistrantEmail},
    {Key::kNameServerToken, List::kNameServer},
};

/// True when the compared values of the whois reply `raw` are those of its
/// piece `text`, which stands in it at `at` (-1: nowhere): the piece is the
/// raw text without the white space before it and the line ends after it
/// (the readers treat the end of a text like a line end), and no label of
/// the server's compared settings can stand over those edges.
bool readsAsPiece(const QString& raw, const QString& text, qsizetype at,
                  const std::shared_ptr<WhoisTokenSettings>& tokens, const QString& server)
{
    if (WhoisReply::IsRdapText(raw) || WhoisReply::IsRdapText(text))
        return false;
    qsizetype start = 0;
    while (start < raw.size() && raw[start].isSpace())
        ++start;
    qsizetype end = raw.size();
    while (end > start && (raw[end - 1] == u'\r' || raw[end - 1] == u'\n'))
        --end;
    if (at != start || at + text.size() != end)
        return false;
    // The extractor finds the server's settings once for all of them.
    const WhoisFieldExtractor fields(tokens);
    for (const auto& [tokenKey, list] : kComparedSettings)
        if (!fields.setting(server, key(tokenKey), list)->staysInside(raw, start, end))
            return false;
    return true;
}

} // namespace

WhoisRowValues LookupWhoisReader::readRowValues(const QString& text, const QString& server,
                                                bool registryReply, bool withNameServers)
{
    return read(WhoisReply(text), text, server, registryReply, withNameServers, nullptr);
}

WhoisRowValues LookupWhoisReader::read(const WhoisReply& reply, const QString& text,
                                       const QString& server, bool registryReply,
                                       bool withNameServers, WhoisChangeValues* change)
{
    WhoisRowValues v;
    // A failure text or a refusal says nothing about the domain. The
    // reply's runs spare the search for refusals most replies cannot hold.
    v.failedLookup = !WhoisAvailability::CanDecideAvailability(text, reply);
    if (v.failedLookup)
        return v;
    const std::shared_ptr<WhoisTokenSettings> tokens = settings();
    const WhoisFieldExtractor fields(tokens);

    const QString stored = tokens->dateFormat(server);
    DateReader dates(fields, reply, server, stored);
    v.expiry = dates.read(Key::kExpiryDateToken, List::kExpiryDate, true);
    v.created = dates.read(Key::kCreatedDateToken, List::kCreatedDate, true);
    v.updated = dates.read(Key::kUpdatedDateToken, List::kUpdatedDate, true);
    v.deleted = dates.read(Key::kDeletionDateToken, List::kDeletionDate, true);
    if (registryReply)
        v.registryCreated = dates.read(Key::kCreatedDateToken, List::kCreatedDate, true);
    // A server learns its day/month order from the first date that settles it.
    if (!dates.hint().isEmpty() && dates.hint().compare(stored, Qt::CaseInsensitive) != 0)
        WhoisServerSettings(tokens->store()).SetServerDateFormat(server, dates.hint());

    v.registrar =
        reply.isRdap()
            ? rdapRegistrar(reply.text())
            : fields.ExtractWhoisField(reply, server, key(Key::kRegistrarToken), List::kRegistrar);
    RowFieldTexts texts;
    fields.ExtractWhoisStatus(reply, server, v.status, &texts.status);
    v.owner = fields.ExtractWhoisOwner(reply, server, &texts.owner);
    v.organization =
        fields.ExtractWhoisField(reply, server, key(Key::kOrganizationToken), List::kOrganization);
    v.country = fields.ExtractWhoisField(reply, server, key(Key::kCountryToken), List::kCountry);
    v.adminEmail =
        fields.ExtractWhoisEmail(reply, server, key(Key::kAdminEmailToken), List::kAdminEmail);
    v.techEmail =
        fields.ExtractWhoisEmail(reply, server, key(Key::kTechEmailToken), List::kTechEmail);
    v.billingEmail =
        fields.ExtractWhoisEmail(reply, server, key(Key::kBillingEmailToken), List::kBillingEmail);
    v.registrantEmail = fields.ExtractWhoisEmail(reply, server, key(Key::kRegistrantEmailToken),
                                                 List::kRegistrantEmail);
    v.id = fields.ExtractWhoisField(reply, server, key(Key::kDomainIdToken), List::kDomainId);
    v.adminPhone = fields.ExtractWhoisPhone(reply, server, key(Key::kAdminPhoneToken),
                                            List::kAdminPhone, List::kAdminEmail);
    v.address = fields.ExtractMultiLineField(reply, server, key(Key::kRegistrantAddressToken),
                                             List::kRegistrantAddress);
    if (withNameServers)
        fields.ExtractNameServers(reply, server, v.nameServers);
    if (registryReply) {
        const auto registrationFound = [&] {
            if (v.expiry || v.created || !v.nameServers.isEmpty())
                return true;
            QStringList names;
            return !withNameServers && fields.ExtractNameServers(reply, server, names) > 0;
        };
        v.availability = decideAvailability(reply, server, tokens, registrationFound);
    }
    if (change)
        *change = changeValuesOf(reply, fields, server, stored, &v, withNameServers, &texts);
    return v;
}

WhoisChangeValues LookupWhoisReader::readChangeValues(const QString& text, const QString& server)
{
    const std::shared_ptr<WhoisTokenSettings> tokens = settings();
    const WhoisReply reply(text);
    const WhoisFieldExtractor fields(tokens);
    return changeValuesOf(reply, fields, server, tokens->dateFormat(server), nullptr, false);
}

QStringView LookupWhoisReader::keptText(const StoredReply& kept)
{
    if (kept.textFrom < 0)
        return kept.text;
    return QStringView(kept.raw).sliced(kept.textFrom, kept.textLength);
}

void LookupWhoisReader::keepText(StoredReply& entry, const QString& text, qsizetype at)
{
    // The text is the reply without the blanks before it, or a cut of it:
    // where it stands in the reply, its place is enough.
    const QStringView raw(entry.raw);
    qsizetype from = 0;
    while (from < raw.size() && raw[from].isSpace())
        ++from;
    if (at == from && from + text.size() <= raw.size()) {
        entry.textFrom = from;
        entry.textLength = text.size();
        return;
    }
    entry.text = text;
}

std::optional<WhoisRowValues> LookupWhoisReader::keptReading(
    size_t slot, const QString& domain, const QString& raw, const QString& text,
    const QString& server, const std::shared_ptr<WhoisTokenSettings>& tokens, quint64 generation,
    bool registryReply, bool withNameServers, std::optional<WhoisChangeValues>* rawValues)
{
    QMutexLocker lock(&m_storedMutex);
    StoredReply* kept = m_kept.find(slot, domain);
    if (!kept || kept->settings != tokens || kept->generation != generation ||
        kept->server != server || kept->registryReply != registryReply ||
        kept->withNameServers != withNameServers || (rawValues && !kept->rawValues) ||
        kept->raw != raw || keptText(*kept) != text)
        return std::nullopt;
    std::optional<WhoisRowValues> row = kept->row;
    if (rawValues)
        *rawValues = kept->rawValues;
    // The reading stays as this store's. It takes the texts the row stores
    // now, so that it holds no second copy of them.
    const bool ownText = kept->textFrom < 0;
    if (kept->raw.constData() != raw.constData() ||
        (ownText && kept->text.constData() != text.constData())) {
        kept->raw = raw;
        if (ownText)
            kept->text = text;
        m_kept.recount(slot, domain);
    }
    // The change detection asks next for the values of the text this one
    // replaces, the same text: the kept reading answers, not a reading set
    // aside at an older store.
    if (m_replacedSlot == slot && m_replacedDomain == domain) {
        m_replaced = StoredReply();
        m_replacedDomain.clear();
    }
    return row;
}

WhoisRowValues LookupWhoisReader::readStoredReply(const QString& domain, int kind,
                                                  const QString& raw, const QString& text,
                                                  const QString& server,
                                                  const QString& changeServer, bool registryReply,
                                                  bool withNameServers,
                                                  std::optional<WhoisChangeValues>* rawValues)
{
    const size_t slot = size_t(kind - 1);
    const bool keep = slot < KeptWhoisReplies::kKinds && server == changeServer;
    // A setting written while reading (a learnt date order or search token)
    // may change what a second reading gives: such values are not kept.
    const std::shared_ptr<WhoisTokenSettings> tokens = settings();
    const quint64 generation = tokens->store()->generation();
    // A reading depends on nothing but the texts, the server and the
    // settings: the same reply stored again reads as it did.
    if (keep) {
        if (std::optional<WhoisRowValues> row =
                keptReading(slot, domain, raw, text, server, tokens, generation, registryReply,
                            withNameServers, rawValues))
            return std::move(*row);
    }
    const WhoisReply whole(raw);
    const WhoisReply piece(text, whole);
    // Where the text stands in the raw reply, found once for every use.
    const qsizetype textAt = piece.placeInWhole();
    WhoisChangeValues change;
    WhoisRowValues v =
        read(piece, text, server, registryReply, withNameServers, keep ? &change : nullptr);
    const bool settled = settings() == tokens && tokens->store()->generation() == generation;
    if (rawValues && !v.failedLookup) {
        if (keep && settled && readsAsPiece(raw, text, textAt, tokens, server)) {
            *rawValues = change;
        } else {
            const std::shared_ptr<WhoisTokenSettings> now = settings();
            *rawValues = changeValuesOf(whole, WhoisFieldExtractor(now), changeServer,
                                        now->dateFormat(changeServer), nullptr, false);
        }
    }
    if (!keep)
        return v;
    QMutexLocker lock(&m_storedMutex);
    if (std::optional<StoredReply> old = m_kept.take(slot, domain)) {
        m_replaced = std::move(*old);
        m_replacedDomain = domain;
        m_replacedSlot = slot;
    }
    if (v.failedLookup || !settled)
        return v;
    StoredReply entry;
    entry.raw = raw;
    entry.server = server;
    entry.settings = tokens;
    entry.generation = generation;
    entry.values = std::move(change);
    keepText(entry, text, textAt);
    entry.registryReply = registryReply;
    entry.withNameServers = withNameServers;
    entry.row = v;
    if (rawValues)
        entry.rawValues = *rawValues;
    // The oldest readings make room; a reply that is not kept is read
    // again at its next store, with the same result.
    m_kept.keep(slot, domain, std::move(entry));
    return v;
}

std::optional<WhoisChangeValues> LookupWhoisReader::previousChangeValues(const QString& domain,
                                                                         int kind,
                                                                         const QString& raw,
                                                                         const QString& server)
{
    const size_t slot = size_t(kind - 1);
    if (slot < KeptWhoisReplies::kKinds) {
        const std::shared_ptr<WhoisTokenSettings> tokens = settings();
        // The same raw text cut and read with the same settings gives the
        // same values; a kept text was neither empty nor a failed lookup.
        const auto matches = [&](const StoredReply& kept) {
            return kept.settings == tokens && kept.generation == tokens->store()->generation() &&
                   kept.server == server && kept.raw == raw;
        };
        QMutexLocker lock(&m_storedMutex);
        std::optional<WhoisChangeValues> values;
        if (m_replacedSlot == slot && m_replacedDomain == domain) {
            if (matches(m_replaced))
                values = m_replaced.values;
            m_replaced = StoredReply();
            m_replacedDomain.clear();
        }
        const StoredReply* found = values ? nullptr : m_kept.find(slot, domain);
        if (found && matches(*found))
            values = found->values;
        if (values)
            return values;
    }
    return WhoisTextReader::previousChangeValues(domain, kind, raw, server);
}

void LookupWhoisReader::forgetStoredReplies()
{
    QMutexLocker lock(&m_storedMutex);
    m_kept.clear();
    m_replaced = StoredReply();
    m_replacedDomain.clear();
}

qsizetype LookupWhoisReader::keptReplyCount()
{
    QMutexLocker lock(&m_storedMutex);
    return m_kept.count();
}

qsizetype LookupWhoisReader::keptReplyBytes()
{
    QMutexLocker lock(&m_storedMutex);
    return m_kept.bytes();
}

bool LookupWhoisReader::keepsReplyOf(const QString& domain, int kind)
{
    QMutexLocker lock(&m_storedMutex);
    return kind >= 1 && size_t(kind) <= KeptWhoisReplies::kKinds &&
           m_kept.contains(size_t(kind - 1), domain);
}
