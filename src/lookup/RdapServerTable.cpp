/*
 * Looks up and stores the RDAP address of a TLD, with a ProfileStore behind an in-memory hash.
 * GetRdapServer cuts the TLD from a name and hands it to rdapServerForTld, which uses asciiTld to
 * build the key, as SetRdapServer does. The hash and its generation number are shared by
 * concurrent lookups under m_mutex. Writers leave the hash alone: a changed store generation makes
 * the next lookup empty it.
 */
#include "lookup/RdapServerTable.h"

#include "foundation/IdnEncoding.h"
#include "foundation/TextHelpers.h"
#include "lookup/RdapDefaults.h"
#include "platform/ProfileStore.h"

#include <QMutexLocker>

namespace {

const QString kRdapServerTableSection = QStringLiteral("RDAP");
const QString kCount = QStringLiteral("Count");

bool isHttps(const QString& address)
{
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

RdapServerTable::RdapServerTable(std::shared_ptr<ProfileStore> store) : m_store(std::move(store)) {}

QString RdapServerTable::asciiTld(const QString& tld)
{
    // Nearly every name asked for is already lower-case ASCII without blanks
    // around it: it is kept as it is, without a copy.
    if (IsFoldedAscii(tld) && (tld.isEmpty() || (tld.front() > u' ' && tld.back() > u' ')))
        return tld;
    QString ascii = tld.trimmed();
    bool plain = true;
    for (QChar c : ascii)
        plain = plain && c.unicode() < 0x80;
    QString encoded;
    // When encoding fails, the trimmed text itself is lower-cased and used as the key.
    if (!plain && EncodeIdnDomain(ascii, encoded))
        ascii = encoded;
    return ascii.toLower();
}

QString RdapServerTable::GetRdapServer(const QString& name) const
{
    // "example.co.uk" gives "uk"; a name ending in a dot gives an empty TLD and so an empty
    // address.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return rdapServerForTld(name.mid(dot + 1));
}

QString RdapServerTable::rdapServerForTld(const QString& tld) const
{
    const QString key = asciiTld(tld);
    if (key.isEmpty())
        return QString();
    QMutexLocker lock(&m_mutex);
    // Read the generation before the value: a write in between only makes
    // the next call start afresh.
    const quint64 generation = m_store->generation();
    if (generation != m_generation) {
        m_known.clear();
        m_generation = generation;
    }
    auto it = m_known.constFind(key);
    if (it == m_known.constEnd()) {
        const QString address = m_store->readString(kRdapServerTableSection, key).trimmed();
        // A missing or non-https address is remembered as an empty string, so repeated lookups of
        // such a TLD do not read the store again.
        it = m_known.insert(key, isHttps(address) ? address : QString());
    }
    return *it;
}

void RdapServerTable::SetRdapServer(const QString& tld, const QString& address)
{
    m_store->writeString(kRdapServerTableSection, asciiTld(tld), address);
}

void RdapServerTable::SeedRdapServerTable()
{
    m_store->batch([](ProfileStore::Batch& b) {
        if (b.readInt(kRdapServerTableSection, kCount, 0) != 0)
            return;
        const auto rows = RdapDefaults::table();
        for (const RdapServerDefault& row : rows) {
            // Used as the value name without asciiTld, so the built-in rows must already be in
            // that form for lookups to find them.
            const QString tld = QLatin1String(row.tld);
            if (b.readString(kRdapServerTableSection, tld).isEmpty())
                b.writeString(kRdapServerTableSection, tld, QLatin1String(row.url));
        }
        // Marks the seeding as done, so an entry emptied later is not filled in again.
        b.writeInt(kRdapServerTableSection, kCount, static_cast<int>(rows.size()));
    });
}
