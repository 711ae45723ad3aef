#include "lookup/WhoisServerTable.h"

#include "foundation/IdnEncoding.h"
#include "foundation/TextHelpers.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/WhoisDefaults.h"
#include "platform/ProfileStore.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

using Batch = ProfileStore::Batch;

const QString kWhoisServerTableSection = QStringLiteral("TLD List");
const QString kWhoisServerTableCount = QStringLiteral("Count");
const QString kWhoisServerTableUnknown = QStringLiteral("unknown");

QString tldKey(int number)
{
    return QString::number(number);
}

QString serverKey(int number)
{
    return QStringLiteral("Whois Server-%1").arg(number);
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString text(const char16_t* s)
{
    return QString::fromUtf16(s);
}

/// The ASCII form of an internationalised TLD ("xn--" and its Punycode);
/// empty for a TLD in ASCII.
QString asciiFormOfIdn(const QString& tld)
{
    const bool plain =
        std::all_of(tld.begin(), tld.end(), [](QChar c) { return c.unicode() < 0x80; });
    QString ascii;
    return !plain && EncodeIdnDomain(tld, ascii) ? ascii : QString();
}

/// True when the two name the same TLD, each in its Unicode or ASCII form.
bool sameTld(const QString& a, const QString& b)
{
    if (sameText(a, b))
        return true;
    const QString asciiA = asciiFormOfIdn(a);
    const QString asciiB = asciiFormOfIdn(b);
    return sameText(asciiA.isEmpty() ? a : asciiA, asciiB.isEmpty() ? b : asciiB);
}

/// The built-in server of a TLD; empty when the TLD is not built in.
QString builtInServer(const QString& tld)
{
    for (const WhoisServerDefault& row : WhoisDefaults::serverTable())
        if (sameTld(text(row.tld), tld))
            return text(row.server);
    return QString();
}

void writeEntry(Batch& b, int number, const QString& tld, const QString& server)
{
    b.writeString(kWhoisServerTableSection, tldKey(number), tld);
    b.writeString(kWhoisServerTableSection, serverKey(number), server);
}

int writeDefaults(Batch& b)
{
    const auto rows = WhoisDefaults::serverTable();
    const int count = static_cast<int>(rows.size());
    b.writeInt(kWhoisServerTableSection, kWhoisServerTableCount, count);
    for (int i = 0; i < count; ++i)
        writeEntry(b, i + 1, text(rows[i].tld), text(rows[i].server));
    return count;
}

/// "Count", after filling a table that was never filled.
int seededCount(Batch& b)
{
    const int count = b.readInt(kWhoisServerTableSection, kWhoisServerTableCount, 0);
    return count != 0 ? count : writeDefaults(b);
}

int findIndex(const Batch& b, int count, const QString& tld)
{
    for (int n = 1; n <= count; ++n)
        if (sameText(b.readString(kWhoisServerTableSection, tldKey(n)), tld))
            return n - 1;
    return -1;
}

int appendEntry(Batch& b, const QString& tld, const QString& server)
{
    const int number = b.readInt(kWhoisServerTableSection, kWhoisServerTableCount, 0) + 1;
    b.writeInt(kWhoisServerTableSection, kWhoisServerTableCount, number);
    writeEntry(b, number, tld, server);
    return number;
}

/// Moves the entry of `tld` off a server its registry has retired.
void migrateRetired(Batch& b, int count, const QString& tld, const QString& retired)
{
    const int index = findIndex(b, count, tld);
    if (index < 0)
        return;
    if (sameText(b.readString(kWhoisServerTableSection, serverKey(index + 1)), retired))
        b.writeString(kWhoisServerTableSection, serverKey(index + 1), builtInServer(tld));
}

void migrateRetiredServers(Batch& b, int count)
{
    migrateRetired(b, count, QStringLiteral("pro"), text(WhoisDefaults::kRetiredProServer));
    migrateRetired(b, count, QStringLiteral("sg"), text(WhoisDefaults::kRetiredSgServer));
}

/// Adds the built-in TLDs missing from `tlds` after the last entry number.
void mergeBuiltIns(Batch& b, int count, QStringList& tlds)
{
    int next = count;
    for (const WhoisServerDefault& row : WhoisDefaults::serverTable()) {
        const QString tld = text(row.tld);
        if (tlds.contains(tld, Qt::CaseInsensitive))
            continue;
        writeEntry(b, ++next, tld, text(row.server));
        tlds << tld;
    }
    if (next != count)
        b.writeInt(kWhoisServerTableSection, kWhoisServerTableCount, next);
}

} // namespace

WhoisServerTable::WhoisServerTable(std::shared_ptr<ProfileStore> store)
    : m_store(std::move(store)), m_rdap(m_store)
{
}

std::shared_ptr<WhoisServerTable> WhoisServerTable::current()
{
    static QMutex mutex;
    static std::shared_ptr<WhoisServerTable> last;
    std::shared_ptr<ProfileStore> store = CurrentCompanyStore();
    QMutexLocker lock(&mutex);
    if (!last || last->m_store != store)
        last = std::make_shared<WhoisServerTable>(std::move(store));
    return last;
}

int WhoisServerTable::LoadWhoisTldList(QStringList& tlds, bool merge)
{
    m_store->batch([&](Batch& b) {
        const int count = seededCount(b);
        for (int n = 1; n <= count; ++n) {
            const QString tld = b.readString(kWhoisServerTableSection, tldKey(n));
            if (!tld.isEmpty())
                tlds << tld;
        }
        if (merge)
            mergeBuiltIns(b, count, tlds);
        migrateRetiredServers(b, b.readInt(kWhoisServerTableSection, kWhoisServerTableCount, 0));
    });
    return static_cast<int>(tlds.size());
}

int WhoisServerTable::LoadWhoisServerPairs(QStringList& tlds, QStringList& servers)
{
    m_store->batch([&](Batch& b) {
        const int count = seededCount(b);
        for (int n = 1; n <= count; ++n) {
            const QString tld = b.readString(kWhoisServerTableSection, tldKey(n));
            if (tld.isEmpty())
                continue;
            tlds << tld;
            servers << b.readString(kWhoisServerTableSection, serverKey(n));
        }
    });
    return static_cast<int>(tlds.size());
}

int WhoisServerTable::WriteDefaultWhoisServers()
{
    int count = 0;
    m_store->batch([&](Batch& b) { count = writeDefaults(b); });
    return count;
}

void WhoisServerTable::WriteWhoisServerTable(const QStringList& tlds, const QStringList& servers)
{
    if (tlds.isEmpty() || tlds.size() != servers.size())
        return;
    m_store->batch([&](Batch& b) {
        b.writeInt(kWhoisServerTableSection, kWhoisServerTableCount, static_cast<int>(tlds.size()));
        for (qsizetype i = 0; i < tlds.size(); ++i)
            writeEntry(b, static_cast<int>(i + 1), tlds[i], servers[i]);
    });
}

QString WhoisServerTable::RestoreDefaultWhoisServer(const QString& tld)
{
    const QString server = builtInServer(tld);
    if (server.isEmpty())
        return QString();
    m_store->batch([&](Batch& b) { appendEntry(b, tld, server); });
    return server;
}

QString WhoisServerTable::restoreMissingTld(const QString& tld)
{
    QString server = builtInServer(tld);
    if (server.isEmpty())
        return server;
    // Workers resolving names under the same TLD at once add it only once.
    m_store->batch([&](Batch& b) {
        const int index =
            findIndex(b, b.readInt(kWhoisServerTableSection, kWhoisServerTableCount, 0), tld);
        if (index >= 0)
            server = b.readString(kWhoisServerTableSection, serverKey(index + 1));
        else
            appendEntry(b, tld, server);
    });
    return server;
}

int WhoisServerTable::FindTldIndex(const QString& tld)
{
    int index = -1;
    m_store->batch([&](Batch& b) { index = findIndex(b, seededCount(b), tld); });
    return index;
}

void WhoisServerTable::SetWhoisServerForTld(const QString& tld, const QString& server)
{
    m_store->batch([&](Batch& b) {
        const int index = findIndex(b, seededCount(b), tld);
        const int number = index >= 0 ? index + 1 : appendEntry(b, tld, QString());
        b.writeString(kWhoisServerTableSection, serverKey(number), server);
    });
}

std::shared_ptr<const WhoisServerTable::Snapshot> WhoisServerTable::snapshot()
{
    QMutexLocker lock(&m_mutex);
    if (!m_snapshot || m_store->generation() != m_generation)
        m_snapshot = loadSnapshot();
    return m_snapshot;
}

std::shared_ptr<const WhoisServerTable::Snapshot> WhoisServerTable::loadSnapshot()
{
    auto s = std::make_shared<Snapshot>();
    m_store->batch([&](Batch& b) {
        const int count = seededCount(b);
        migrateRetiredServers(b, count);
        for (int n = 1; n <= count; ++n) {
            const QString tld = b.readString(kWhoisServerTableSection, tldKey(n));
            if (tld.isEmpty())
                continue;
            // The first of equal TLDs wins, as in entry order. An
            // internationalised TLD is found in its ASCII form too, as names
            // typed or imported in that form end with it.
            const auto index = static_cast<qsizetype>(s->entries.size());
            for (const QString& form : {tld, asciiFormOfIdn(tld)}) {
                const QString key = form.toCaseFolded();
                if (!key.isEmpty() && !s->byTld.contains(key))
                    s->byTld.insert(key, index);
            }
            s->entries.push_back({tld, b.readString(kWhoisServerTableSection, serverKey(n))});
        }
        // Still under the store's lock: no write can slip in between.
        m_generation = m_store->generation();
    });
    return s;
}

const WhoisServerTable::Entry*
WhoisServerTable::longestMatch(const Snapshot& s, const QString& domain, qsizetype* dotAt)
{
    // A TLD matches when the domain ends with "." + TLD, so it is the text
    // after one of the domain's dots; the first dot gives the longest.
    for (qsizetype dot = domain.indexOf(QLatin1Char('.')); dot >= 0;
         dot = domain.indexOf(QLatin1Char('.'), dot + 1)) {
        // Looked up in place: the suffix of a name in lower-case ASCII, as
        // nearly every name is, is its own folded form. The view lives only
        // for this lookup.
        const QStringView tail = QStringView(domain).sliced(dot + 1);
        const bool folded = IsFoldedAscii(tail);
        const QString suffix =
            folded ? QString::fromRawData(tail.data(), tail.size()) : tail.toString();
        auto it = s.byTld.constFind(folded ? suffix : suffix.toCaseFolded());
        if (it == s.byTld.constEnd()) {
            // A Unicode name under a TLD entered in its ASCII form.
            const QString ascii = asciiFormOfIdn(suffix);
            if (!ascii.isEmpty())
                it = s.byTld.constFind(ascii.toCaseFolded());
        }
        if (it != s.byTld.constEnd()) {
            if (dotAt)
                *dotAt = dot;
            return &s.entries[static_cast<size_t>(*it)];
        }
    }
    return nullptr;
}

QString WhoisServerTable::GetWhoisServerForDomain(const QString& domain)
{
    const auto s = snapshot();
    const Entry* match = longestMatch(*s, domain);
    const qsizetype lastDot = domain.lastIndexOf(QLatin1Char('.'));
    if (match) {
        // RDAP answers for the registry of the whole matched suffix only: a
        // name under gb.com belongs to the gb.com server, not to com's RDAP
        // service, which does not know it.
        const QString rdap = m_rdap.rdapServerForTld(match->tld);
        if (!rdap.isEmpty())
            return rdap;
        if (sameText(match->tld, QStringLiteral("biz")) &&
            sameText(match->server, text(WhoisDefaults::kRetiredBizServer))) {
            const QString server = builtInServer(match->tld);
            SetWhoisServerForTld(match->tld, server);
            return server;
        }
        return match->server;
    }
    if (lastDot < 0)
        return kWhoisServerTableUnknown;
    const QString tld = domain.mid(lastDot + 1);
    const QString rdap = m_rdap.rdapServerForTld(tld);
    if (!rdap.isEmpty())
        return rdap;
    const QString restored = restoreMissingTld(tld);
    return restored.isEmpty() ? kWhoisServerTableUnknown : restored;
}

bool WhoisServerTable::SplitDomainAtKnownTld(const QString& name, QString& base, QString& tld)
{
    const auto s = snapshot();
    qsizetype dot = -1;
    const Entry* match = longestMatch(*s, name, &dot);
    if (!match)
        return false;
    tld = match->tld;
    base = name.left(dot);
    return true;
}
