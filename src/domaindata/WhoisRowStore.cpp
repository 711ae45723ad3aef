/*
 * Judges a whois reply and, when it holds data, writes it and the values read from it into one row
 * of the domain table; otherwise it records a failed lookup. The servers whose settings read a
 * reply come from the row itself: from its domain and, for a registrar reply, from the registry
 * text already stored there. A domain's registry reply therefore has to be stored before its
 * registrar reply, also because it overwrites the shared columns. The previous text is taken out
 * before the new one replaces it, and the two are compared last. Cells are reached through a small
 * cache of column positions that is dropped when the table's headings change.
 */
#include "domaindata/WhoisRowStore.h"

#include "domaindata/CBINDomainManagerData.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/FlagCells.h"
#include "domaindata/WhoisChangeDetector.h"
#include "domaindata/WhoisTextReader.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/StringListUtils.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/ProfileDerivedValue.h"
#include "platform/UiServices.h"

#include <utility>

namespace Col = DomainTableColumns;

namespace {

const QString kMarkerStart = QStringLiteral("[default_whois_server_for_api_profile:");
constexpr qsizetype kFailureLineCap = 200;
// Columns kept by WhoisRowStore::columnOf before it starts again.
constexpr qsizetype kMaxKeptColumns = 256;

/// The registrar's statuses followed by each stored status it lacks.
QString mergeStatus(const QString& fresh, const QString& stored)
{
    // Each stored part is tested against the growing result, so one repeated in the stored list is
    // added once. Fresh "ok" with stored "OK,clientHold" gives "ok,clientHold".
    QString merged = fresh;
    QStringList parts;
    SplitString(stored, parts, u",");
    for (const QString& part : parts) {
        if (!ContainsNoCase(merged, part))
            merged += QLatin1Char(',') + part;
    }
    return merged;
}

/// The application settings every stored reply consults.
struct StoreSettings
{
    bool keepNameServers = false;
    bool alertOnModifications = true;
};

/// The settings as last read, read again only when the application profile
/// has changed since, not on every stored reply.
StoreSettings storeSettings()
{
    static ProfileDerivedValue<StoreSettings> kept([](ProfileStore& store) {
        StoreSettings settings;
        settings.keepNameServers =
            store.readInt(QStringLiteral("Settings"),
                          QStringLiteral("Find Name Servers on DNS Check"), 0) != 0;
        settings.alertOnModifications =
            store.readInt(QStringLiteral("Alert Settings"),
                          QStringLiteral("On Domain Modifications"), 1) != 0;
        return settings;
    });
    return kept.get();
}

} // namespace

WhoisRowStore::WhoisRowStore(CBINDomainManagerData& table, WhoisTextReader& reader)
    : m_table(table), m_reader(reader)
{
    // Gives the cache its slots; columnOf derives its mask from the array's size and must not meet
    // an empty array.
    forgetColumns();
}

// Must stay in step with kMarkerStart, by which parseServerOf finds the marker again. The space
// after the colon is not part of that constant, so the name is trimmed when read back.
QString WhoisRowStore::ApiProfileMarker(const QString& server)
{
    return QStringLiteral("\n[default_whois_server_for_api_profile: ") + server +
           QStringLiteral("]\n");
}

bool WhoisRowStore::canStore(int row, int kind)
{
    // The row range is tested first because the write-protect cell can be read only for a row that
    // exists.
    return row >= 0 && row < m_table.GetRowCount() &&
           !IsFlagTextSet(cell(row, Col::WriteProtect)) && (kind == Registry || kind == Registrar);
}

int WhoisRowStore::StoreWhoisFailure(int row, const QString& reason, int kind)
{
    if (!canStore(row, kind))
        return -1;
    // Both kinds share one failure column, so a registrar failure carries a prefix to tell them
    // apart, and the later failure replaces the earlier.
    const QString why =
        reason.trimmed().isEmpty() ? QStringLiteral("Lookup Failed") : reason.trimmed();
    m_table.SetString(row, Col::LookupFailure,
                      kind == Registry ? why : QStringLiteral("Registrar whois: ") + why);
    // Kept apart from "Lookedup", which still tells when the domain's data
    // was last fresh: the time from which its retry delay runs.
    m_table.SetDate(row, Col::LookupFailedAt, UiServices::clock().now());
    return 0;
}

bool WhoisRowStore::holdsWhoisData(const WhoisRowValues& v)
{
    if (v.failedLookup)
        return false;
    // "Available" (and a domain that resolves) is an answer without fields;
    // any other verdict alone can come from any text at all.
    if (v.availability && (EqualsNoCase(*v.availability, u"Available") ||
                           EqualsNoCase(*v.availability, u"NA [Resolves]")))
        return true;
    // One date or one name server is enough. An error page that merely led to the verdict "NA"
    // finds nothing here or below and counts as a failure.
    if (v.expiry || v.created || v.updated || v.deleted || !v.nameServers.isEmpty())
        return true;
    for (const QString* text :
         {&v.registrar, &v.status, &v.owner, &v.organization, &v.country, &v.adminEmail,
          &v.techEmail, &v.billingEmail, &v.registrantEmail, &v.id, &v.adminPhone, &v.address})
        if (!text->isEmpty())
            return true;
    return false;
}

QString WhoisRowStore::failureOfReply(const QString& reply, bool failedLookup)
{
    // Trimmed before the first line is taken, so blank lines at the top do not yield an empty
    // reason.
    const QString text = reply.trimmed();
    if (text.isEmpty())
        return QStringLiteral("The server sent an empty reply");
    if (failedLookup) {
        // A failure text, or a refusal such as a query limit: its first line.
        const QString line = text.section(u'\n', 0, 0).trimmed();
        return line.left(kFailureLineCap);
    }
    return QStringLiteral("The reply holds no whois data");
}

WhoisRowStore::RowServers WhoisRowStore::rowServers(int row, int kind)
{
    RowServers s;
    s.domain = cell(row, Col::Domain).toText();
    s.registry = m_reader.registryServer(s.domain);
    // The order matters: the registry text is cut first, and the registrar server is looked for in
    // the cut text. For a registry reply both fields stay empty.
    if (kind != Registry) {
        s.registryText = m_reader.cleanText(cell(row, Col::RegistryWhois).toText(), s.registry);
        s.registrar = m_reader.registrarServer(s.registryText, s.registry);
    }
    return s;
}

QString WhoisRowStore::parseServerOf(const RowServers& s, int kind, const QString& cleanText)
{
    if (kind == Registry)
        return s.registry;
    // The server named by the registry text wins over the marker. For a marker line
    // "[default_whois_server_for_api_profile: whois.example.com]" the result is
    // "whois.example.com".
    QString server = s.registrar;
    if (server.isEmpty() && ExtractBetween(cleanText, kMarkerStart, QStringLiteral("]"), server))
        server = server.trimmed();
    return server;
}

bool WhoisRowStore::keepsNameServers()
{
    return storeSettings().keepNameServers;
}

int WhoisRowStore::StoreWhoisText(int row, const QString& reply, const QString& server, int kind)
{
    Q_UNUSED(server);
    if (!canStore(row, kind))
        return -1;
    // The reply is cut, judged and read once; the cells are written from
    // that one reading.
    const RowServers servers = rowServers(row, kind);
    // The marker is searched in the cut text, so it cannot help to choose the server for cutting.
    // When the registry text names no registrar, this is empty although parseServer may still come
    // from the marker.
    const QString& cleaningServer = kind == Registry ? servers.registry : servers.registrar;
    const QString cleaned = m_reader.cleanText(reply, cleaningServer);
    const QString parseServer = parseServerOf(servers, kind, cleaned);
    const QString& column = kind == Registry ? Col::RegistryWhois : Col::RegistrarWhois;
    // Has to be read before the column is overwritten below, or the reply would be compared with
    // itself.
    const QString previousRaw = cell(row, column).toText();
    const StoreSettings settings = storeSettings();
    // A first reply has nothing to be compared with, and alerts can be off for the row or for the
    // whole application; the compared values are then not asked for.
    const bool compare = !previousRaw.isEmpty() && !IsFlagTextSet(cell(row, Col::DisableAlerts)) &&
                         settings.alertOnModifications;
    std::optional<WhoisChangeValues> replyValues;
    // Name servers are read whatever the setting says, so that a reply in which nothing else is
    // found still counts as data; the setting decides later whether they are written.
    const WhoisRowValues values =
        m_reader.readStoredReply(servers.domain, kind, reply, cleaned, parseServer, cleaningServer,
                                 kind == Registry, true, compare ? &replyValues : nullptr);
    // A reply that says nothing about the domain is a failed lookup: the
    // last good reply and the values read from it stay, and the domain is
    // due for another lookup.
    if (!holdsWhoisData(values))
        return StoreWhoisFailure(row, failureOfReply(reply, values.failedLookup), kind);
    // The reply is stored uncut. Later readers cut it again with the settings of their time, so it
    // must not be replaced by `cleaned`.
    setCell(row, column, OleVariant::fromString(reply));
    setCell(row, Col::Lookedup, OleVariant::fromDate(UiServices::clock().now()));
    setCell(row, Col::LookupFailure, OleVariant::fromString(QString()));
    if (kind == Registry)
        setCell(row, Col::Edited, OleVariant::fromByte(0));
    writeValues(row, kind, parseServer, values, settings.keepNameServers);
    if (!compare)
        return 0;
    // Old and new values are both read for cleaningServer, not parseServer, so a difference comes
    // from the texts and not from two servers' settings. The number of changes does not affect the
    // result.
    WhoisChangeDetector(m_table, m_reader)
        .DetectWhoisChanges(
            row, servers.domain,
            m_reader.previousChangeValues(servers.domain, kind, previousRaw, cleaningServer), reply,
            replyValues, cleaningServer);
    return 0;
}

// Reads the stored text again with the present settings. The raw text, the lookup time and the
// alerts are left alone.
void WhoisRowStore::ParseWhoisIntoRow(int row, const QString& domain, int kind)
{
    Q_UNUSED(domain);
    if (row < 0 || row >= m_table.GetRowCount() || (kind != Registry && kind != Registrar))
        return;
    const RowServers servers = rowServers(row, kind);
    const QString text =
        kind == Registry
            ? m_reader.cleanText(m_table.GetString(row, Col::RegistryWhois), servers.registry)
            : m_reader.cleanText(m_table.GetString(row, Col::RegistrarWhois), servers.registrar);
    const QString server = parseServerOf(servers, kind, text);
    // One reading of the setting steers both steps. If name servers were skipped in reading but
    // then written, a registry text would empty their columns.
    const bool keepNameServers = keepsNameServers();
    const WhoisRowValues v =
        m_reader.readRowValues(text, server, kind == Registry, !keepNameServers);
    // A failure text leaves the row's values as they are; going on would blank every text column
    // for a registry text.
    if (v.failedLookup)
        return;
    writeValues(row, kind, server, v, keepNameServers);
}

void WhoisRowStore::forgetColumns()
{
    // 512 slots for at most 256 names: the size is a power of two, as the mask in columnOf needs,
    // and half the slots stay free, so a search always ends.
    m_columns.assign(size_t(kMaxKeptColumns) * 2, KeptColumn{});
    m_keptColumns = 0;
}

int WhoisRowStore::columnOf(const QString& name)
{
    const quint64 stamp = m_table.headings().stamp();
    // Positions found under other headings may point at the wrong column, so all of them go at
    // once, including the -1 entries.
    if (stamp != m_columnsStamp) {
        forgetColumns();
        m_columnsStamp = stamp;
    }
    const size_t mask = m_columns.size() - 1;
    const QChar* key = name.constData();
    const auto firstSlot = [&] {
        return size_t((quintptr(key) * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    };
    size_t at = firstSlot();
    // Steps on from the name's first slot, wrapping from 511 to 0, until the name or a free slot
    // turns up.
    for (; !m_columns[at].name.isNull(); at = (at + 1) & mask) {
        const KeptColumn& kept = m_columns[at];
        // Address and length are compared, not the characters, so equal texts at different
        // addresses take an entry each with the same index. The kept QString shares the characters
        // and so keeps their address from being reused by another name.
        if (kept.name.constData() == key && kept.name.size() == name.size())
            return kept.index;
    }
    // A missing column is kept too (as -1): adding it changes the headings.
    const int index = m_table.FindHeading(name);
    // A name built for the call, not a kept text, would add an entry on
    // every call: the table's columns are far fewer than this.
    if (name.isNull())
        return index;
    if (m_keptColumns >= kMaxKeptColumns) {
        forgetColumns();
        // The slot found before belonged to the full array. Kept there, the entry could lie beyond
        // a free slot, and later searches would stop short of it.
        at = firstSlot();
    }
    m_columns[at] = {name, index};
    ++m_keptColumns;
    return index;
}

const OleVariant& WhoisRowStore::cell(int row, const QString& column)
{
    // The result refers to the table's own value; callers here turn it into text or a flag at once
    // rather than hold it across a write.
    return m_table.GetValueAt(row, columnOf(column));
}

void WhoisRowStore::setCell(int row, const QString& column, OleVariant value)
{
    const int index = columnOf(column);
    if (index < 0)
        m_table.SetValue(row, column, value); // adds the column
    else
        m_table.SetValueAt(row, index, std::move(value));
}

void WhoisRowStore::writeValues(int row, int kind, const QString& server, const WhoisRowValues& v,
                                bool keepNameServers)
{
    const bool registry = kind == Registry;
    // A registry reply empties the registrar expiry in both branches, so that a date from an older
    // registrar reply does not outlive it. Storing the registrar reply afterwards fills it again.
    if (registry && v.availability) {
        setCell(row, Col::Availability, OleVariant::fromString(*v.availability));
        setCell(row, Col::RegistrarExpiry, OleVariant());
        // A free domain has no expiry, and putDate leaves a cell alone when no date was found, so
        // the old date has to be removed here.
        if (EqualsNoCase(*v.availability, u"Available"))
            setCell(row, Col::RegistryExpiry, OleVariant());
    } else if (registry) {
        setCell(row, Col::RegistrarExpiry, OleVariant());
    }
    const auto putDate = [&](const std::optional<OleDateTime>& date, const QString& column) {
        if (date)
            setCell(row, column, OleVariant::fromDate(*date));
    };
    putDate(v.expiry, registry ? Col::RegistryExpiry : Col::RegistrarExpiry);
    putDate(v.created, Col::CreatedOn);
    putDate(v.updated, Col::LastUpdate);
    putDate(v.deleted, Col::DeletionDate);
    // CreatedOn can be replaced by a registrar's date later; this column is written from registry
    // replies alone and keeps the registry's own.
    if (registry)
        putDate(v.registryCreated, Col::RegistryCreated);

    // Found-value rule: a registry reply writes every column, a registrar
    // reply only what it found.
    const auto put = [&](const QString& column, const QString& value) {
        if (registry || !value.isEmpty())
            setCell(row, column, OleVariant::fromString(value));
    };
    put(Col::Registrar, v.registrar);
    QString status = v.status;
    // The stored statuses must be read before put replaces them. Repeated registrar replies build
    // on the merged list, so a status stays until a registry reply rewrites the column.
    if (!registry && !status.isEmpty())
        status = mergeStatus(status, cell(row, Col::Status).toText());
    put(Col::Status, status);
    put(Col::Owner, v.owner);
    put(Col::Organization, v.organization);
    put(Col::OwnerCountry, v.country);
    put(Col::AdminEmail, v.adminEmail);
    put(Col::TechEmail, v.techEmail);
    put(Col::BillingEmail, v.billingEmail);
    put(Col::RegistrantEmail, v.registrantEmail);
    put(Col::Id, v.id);
    put(Col::AdminPhone, v.adminPhone);
    put(Col::Address, v.address);
    setCell(row, Col::WhoisServer, OleVariant::fromString(server));
    if (!keepNameServers) {
        // A registry reply with two name servers fills the first two columns and empties 3 to 8; a
        // ninth name server would not be stored.
        for (int i = 1; i <= 8; ++i)
            put(Col::NameServer(i),
                i <= v.nameServers.size() ? v.nameServers.at(i - 1) : QString());
    }
}

QString WhoisRowStore::GetRowRawWhois(int row, int kind, bool clean)
{
    if (row < 0 || row >= m_table.GetRowCount())
        return QString();
    QString registry = m_table.GetString(row, Col::RegistryWhois);
    QString registrar = m_table.GetString(row, Col::RegistrarWhois);
    if (clean) {
        // Follows the same order as rowServers: the registry text is cut first because the
        // registrar server is found in the cut text.
        const QString registryServer = m_reader.registryServer(m_table.GetString(row, Col::Domain));
        registry = m_reader.cleanText(registry, registryServer);
        registrar =
            m_reader.cleanText(registrar, m_reader.registrarServer(registry, registryServer));
    }
    switch (kind) {
    case Registry:
        return registry;
    case Registrar:
        return registrar;
    // With `clean`, a text counts as empty when cutting leaves nothing of it, and the other kind
    // is then returned.
    case RegistrarElseRegistry:
        return registrar.isEmpty() ? registry : registrar;
    case RegistryElseRegistrar:
        return registry.isEmpty() ? registrar : registry;
    case Combined:
        if (!registry.isEmpty() && !registrar.isEmpty())
            return registry + QStringLiteral("\r\n\r\n------\r\n\r\n") + registrar;
        // At least one of the two is empty here, so joining them gives the other without a
        // separator.
        return registry + registrar;
    default:
        return QString();
    }
}

QString WhoisRowStore::GetRawWhoisText(const QString& domain, int kind, bool clean)
{
    // An absent domain is left to the row check in GetRowRawWhois, which answers with an empty
    // string.
    return GetRowRawWhois(m_table.FindDomainRow(domain), kind, clean);
}
