/*
 * Keeps a list of domains as one string per domain: a bare name at first, then twelve fields
 * joined by the separator once ApplyLookupResult has stored a reply. Names enter through
 * AddDomainBatched, and the field getters, the sort and NeedsLookup split the strings again when
 * they need a field. Times are stored as seconds since 1970 in decimal text and turned into local
 * time on reading. Since the entries are plain strings, files and archives take the list as it is,
 * and the field order is part of the stored data.
 */
#include "domaindata/CDomainFinderData.h"

#include "domaindata/FinderReplyReader.h"
#include "domaindata/RowProgress.h"
#include "domaindata/StringListFile.h"
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/ClipboardText.h"
#include "foundation/DateHelpers.h"
#include "foundation/DateParser.h"
#include "foundation/HtmlHelpers.h"
#include "foundation/StringArrayArchive.h"
#include "foundation/StringListUtils.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The position of each field in an entry. FieldNames, the list built in ApplyLookupResult and
// entries already saved share this numbering, so a changed number would make old entries read
// wrongly.
enum Field
{
    kDomain = 0,
    kStatus = 1,
    kLookedup = 2,
    kWhoisServer = 3,
    kRawWhois = 4,
    kExpiry = 5,
    kCreated = 6,
    kUpdated = 7,
    kNs1 = 8,
    kNs2 = 9,
    kIp = 10,
    kRegistrar = 11,
};

const std::array<QString, CDomainFinderData::kFieldCount>& FieldNames()
{
    static const std::array<QString, CDomainFinderData::kFieldCount> names = {
        QStringLiteral("Domain"),     QStringLiteral("Status"),
        QStringLiteral("Lookedup"),   QStringLiteral("Whois Server"),
        QStringLiteral("Raw Whois"),  QStringLiteral("Expiry Date"),
        QStringLiteral("Created On"), QStringLiteral("Last Update"),
        QStringLiteral("NS1"),        QStringLiteral("NS2"),
        QStringLiteral("IP"),         QStringLiteral("Registrar"),
    };
    return names;
}

bool IsTimeField(int field)
{
    return field == kLookedup || field == kExpiry || field == kCreated || field == kUpdated;
}

// The semicolons on both sides make this match a whole field. The word inside a longer text, such
// as the raw whois reply, does not count, because FieldSafe leaves no semicolons there.
QString AvailableMarker()
{
    return QStringLiteral(";;;Available;;;");
}

// Empty fields are kept; dropping one would move the fields after it to wrong positions.
QStringList SplitEntry(const QString& entry)
{
    return entry.split(CDomainFinderData::Separator(), Qt::KeepEmptyParts);
}

/// Reads a leading decimal number the way the stored time fields were
/// always read: blanks, an optional sign, digits; anything after is ignored;
/// out-of-range values stop at the 32-bit limits.
qint32 ReadInt32(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        negative = text.at(i++) == u'-';
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        // The 64-bit value is tested after each digit, so it cannot overflow: "2147483648" stops
        // at 2147483647, and with a minus sign at -2147483648.
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            return negative ? std::numeric_limits<qint32>::min()
                            : std::numeric_limits<qint32>::max();
    }
    return static_cast<qint32>(negative ? -value : value);
}

qint32 TimeFieldValue(const QStringList& parts, int field)
{
    return parts.size() > field ? ReadInt32(parts.at(field)) : 0;
}

/// A text field must not carry the separator, or the entry would split
/// into more fields than it has.
QString FieldSafe(QString text)
{
    return text.replace(u';', u' ');
}

/// Line feeds not already preceded by a carriage return become CR LF.
QString WithCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n' && (i == 0 || text.at(i - 1) != u'\r'))
            out.append(u'\r');
        out.append(text.at(i));
    }
    return out;
}

// Gives 0 for a text that is no date, for an invalid date and for a year before 1900. The hint is
// a copy, so the order stays the same for all three dates of a reply.
qint64 DateFieldSeconds(const QString& value, const QString& order)
{
    OleDateTime date = OleDateTime::null();
    QString hint = order;
    if (!ParseDate(value, date, hint) || !date.isValid() || date.GetYear() < 1900)
        return 0;
    return CDomainFinderData::SecondsFromLocal(date);
}

} // namespace

int CDomainFinderData::FieldIndex(const QString& fieldName)
{
    const auto& names = FieldNames();
    for (int i = 0; i < kFieldCount; ++i) {
        if (names[static_cast<size_t>(i)].compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Takes the date as local time: one hour ahead of UTC, 1 January 1970 01:00 gives 0. An invalid
// date gives 0 too. LocalFromSeconds is the way back.
qint64 CDomainFinderData::SecondsFromLocal(const OleDateTime& local)
{
    if (!local.isValid())
        return 0;
    return QDateTime(local.date(), local.time()).toSecsSinceEpoch();
}

OleDateTime CDomainFinderData::LocalFromSeconds(qint64 seconds)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(seconds);
    return OleDateTime::fromDateTime(dt.date(), dt.time());
}

void CDomainFinderData::RemoveAll()
{
    m_entries.clear();
}

// Compares the part before the first separator, or the whole entry while it is a bare name. The
// match includes letter case, and the first hit wins.
int CDomainFinderData::FindEntry(const QString& domain) const
{
    const QString separator = Separator();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const QString& entry = m_entries.at(i);
        const qsizetype end = entry.indexOf(separator);
        const QStringView name = end < 0 ? QStringView(entry) : QStringView(entry).left(end);
        if (name == domain)
            return static_cast<int>(i);
    }
    return -1;
}

bool CDomainFinderData::SetCurrentDomain(const QString& text)
{
    m_strCurrentDomain = text;
    return true;
}

// Names are added between a BeginBatch and an EndBatch call. The batch index is a copy of the
// entries sorted without regard to case, in which InsertSorted looks for duplicates while
// m_entries keeps its own order.
bool CDomainFinderData::AddDomainBatched(const QString& name, int phase)
{
    switch (phase) {
    case BeginBatch:
        m_batchIndex = m_entries;
        std::sort(m_batchIndex.begin(), m_batchIndex.end(), [](const QString& a, const QString& b) {
            return CompareStringsNoCase(a, b) < 0;
        });
        return false;
    case AddOne:
        if (InsertSorted(name, m_batchIndex) >= 0)
            return false;
        m_entries.append(name);
        return true;
    case EndBatch:
        m_batchIndex.clear();
        return false;
    default:
        return false;
    }
}

int CDomainFinderData::DeleteEntries(std::vector<int> indices)
{
    const int given = static_cast<int>(indices.size());
    // Highest index first and without repeats, so {2, 5, 5} becomes 5, 2. A removal shifts the
    // entries behind it, and the indices still to come lie before it.
    std::sort(indices.begin(), indices.end(), std::greater<>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (int index : indices) {
        if (index >= 0 && index < m_entries.size())
            m_entries.removeAt(index);
    }
    return given;
}

bool CDomainFinderData::CopyAvailableNames() const
{
    const qsizetype count = m_entries.size();
    RowProgress progress(count > 0, QString());
    QString text;
    const QString separator = Separator();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& entry = m_entries.at(i);
        if (entry.contains(AvailableMarker(), Qt::CaseInsensitive))
            text += entry.left(entry.indexOf(separator)) + QStringLiteral("\r\n");
        if (progress.stepCancelled(static_cast<int>(i * 100 / count)))
            break;
    }
    // A cancelled run still copies the names gathered so far. When there are none, the clipboard
    // is left alone.
    if (text.isEmpty())
        return false;
    CopyTextToClipboard(text);
    return true;
}

int CDomainFinderData::DeleteAvailableEntries()
{
    const qsizetype count = m_entries.size();
    RowProgress progress(count > 0, QString());
    int removed = 0;
    // Runs from the end, so a removal does not shift entries still to be visited. The percentage
    // uses the starting count: 4 entries give 25, 50, 75 and 100. Cancelling does not bring
    // removed entries back.
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (m_entries.at(i).contains(AvailableMarker(), Qt::CaseInsensitive)) {
            m_entries.removeAt(i);
            ++removed;
        }
        if (progress.stepCancelled(static_cast<int>((count - i) * 100 / count)))
            break;
    }
    return removed;
}

int CDomainFinderData::CompareEntries(const QString& a, const QString& b) const
{
    // The name leads the entry, so whole entries can be compared without splitting them.
    if (m_sortField == kDomain)
        return CompareStringsNoCase(a, b);
    const QStringList pa = SplitEntry(a);
    const QStringList pb = SplitEntry(b);
    if (IsTimeField(m_sortField)) {
        const qint32 va = TimeFieldValue(pa, m_sortField);
        const qint32 vb = TimeFieldValue(pb, m_sortField);
        return va < vb ? -1 : (va > vb ? 1 : 0);
    }
    const QString ta = pa.size() > m_sortField ? pa.at(m_sortField) : QString();
    const QString tb = pb.size() > m_sortField ? pb.at(m_sortField) : QString();
    // An empty text ranks after a filled one, so such entries come last in ascending order and
    // first in descending order. Two empty texts are equal, as a consistent sort order requires.
    if (ta.isEmpty() || tb.isEmpty())
        return ta.isEmpty() == tb.isEmpty() ? 0 : (ta.isEmpty() ? 1 : -1);
    return ta.compare(tb, Qt::CaseInsensitive);
}

void CDomainFinderData::SortByField(const QString& fieldName, bool ascending)
{
    const int field = FieldIndex(fieldName);
    // The raw whois text is no sort key. m_sorting turns away a call made during a running sort,
    // which would change m_sortField under CompareEntries.
    if (field < 0 || field == kRawWhois || m_sorting)
        return;
    m_sorting = true;
    m_sortField = field;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [this, ascending](const QString& a, const QString& b) {
                         const int c = CompareEntries(a, b);
                         // Descending order tests c > 0 instead of reversing the list, so entries
                         // that compare equal keep their order in both directions.
                         return ascending ? c < 0 : c > 0;
                     });
    m_sortField = -1;
    m_sorting = false;
}

// Builds all fields anew from the reply and replaces the entry in one step, so nothing of an
// earlier result remains. A domain not in the list gives -1 and changes nothing.
int CDomainFinderData::ApplyLookupResult(const QString& domain, const QString& reply,
                                         const QString& server, const FinderReplyReader& reader)
{
    const int index = FindEntry(domain);
    if (index < 0)
        return -1;

    QString status;
    QString ip = QStringLiteral("-");
    // A resolved address settles the status before the server's search token is asked for. Without
    // an address, a server lacking that token gives "Setup Error", and isRegistered is not called.
    if (reply.contains(QStringLiteral("resolves to an IP Address"))) {
        status = QStringLiteral("NA [Resolves]");
        ip.clear();
        ExtractBetween(reply, QStringLiteral("resolves to an IP Address ["), QStringLiteral("]"),
                       ip);
    } else if (reader.searchToken(server).isEmpty()) {
        status = QStringLiteral("Setup Error");
    } else {
        status = reader.isRegistered(domain, reply, server) ? QStringLiteral("NA")
                                                            : QStringLiteral("Available");
    }

    QString ns1 = QStringLiteral("-");
    QString ns2 = QStringLiteral("-");
    const QStringList servers = reader.nameServers(reply, server);
    if (!servers.isEmpty())
        ns1 = servers.at(0);
    if (servers.size() > 1)
        ns2 = servers.at(1);

    const QString registrar = reader.extractField(reply, server, QStringLiteral("Registrar Token"));
    const QString whoisServer = server.compare(QLatin1String("dns"), Qt::CaseInsensitive) == 0
                                    ? QStringLiteral("-")
                                    : server;
    const QString order = reader.dateOrder(server);
    const auto dateSeconds = [&](const QString& tokenKey) {
        return DateFieldSeconds(reader.extractField(reply, server, tokenKey), order);
    };
    const qint64 expiry = dateSeconds(QStringLiteral("Expiry Date Token"));
    const qint64 created = dateSeconds(QStringLiteral("Created Date Token"));
    const qint64 updated = dateSeconds(QStringLiteral("Updated Date Token"));
    const qint64 lookedup = SecondsFromLocal(UiServices::clock().now());

    // The order must match the Field enum. Outside text passes through FieldSafe; the status and
    // the numbers are made here and contain no semicolon.
    const QStringList fields = {
        FieldSafe(domain),
        status,
        QString::number(lookedup),
        FieldSafe(whoisServer),
        FieldSafe(reader.cleanReply(server, reply)),
        QString::number(expiry),
        QString::number(created),
        QString::number(updated),
        FieldSafe(ns1),
        FieldSafe(ns2),
        FieldSafe(ip),
        FieldSafe(registrar),
    };
    m_entries[index] = fields.join(Separator());
    return index;
}

QString CDomainFinderData::GetFieldText(const QString& domain, const QString& fieldName) const
{
    return GetFieldTextAt(FindEntry(domain), fieldName);
}

QString CDomainFinderData::GetFieldTextAt(int index, const QString& fieldName) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    // "#" is the position counted from 1 and not a stored field, so it is answered before
    // FieldIndex, which would give -1.
    if (fieldName == QLatin1String("#"))
        return QString::number(index + 1);
    const int field = FieldIndex(fieldName);
    const QStringList parts = SplitEntry(m_entries.at(index));
    if (field < 0 || parts.size() <= field)
        return QString();
    if (IsTimeField(field))
        return FormatDateTime(LocalFromSeconds(ReadInt32(parts.at(field))));
    if (field == kRawWhois)
        return WithCrLf(parts.at(field));
    return parts.at(field);
}

OleDateTime CDomainFinderData::GetFieldDate(const QString& domain, const QString& fieldName) const
{
    return GetFieldDateAt(FindEntry(domain), fieldName);
}

OleDateTime CDomainFinderData::GetFieldDateAt(int index, const QString& fieldName) const
{
    if (index < 0 || index >= m_entries.size())
        return OleDateTime::null();
    const int field = FieldIndex(fieldName);
    // FieldIndex gives -1 for an unknown name, which is no time field either, so one test covers
    // both cases.
    if (!IsTimeField(field))
        return OleDateTime::null();
    const QStringList parts = SplitEntry(m_entries.at(index));
    if (parts.size() <= field)
        return OleDateTime::null();
    return LocalFromSeconds(ReadInt32(parts.at(field)));
}

// Appends one text per name handled, empty where the domain or field is absent. The result is
// count even when enable is false or fieldNames is shorter.
int CDomainFinderData::GetFieldTexts(const QString& domain, const QStringList& fieldNames,
                                     int count, bool enable, QStringList& out) const
{
    if (enable) {
        for (int i = 0; i < count && i < fieldNames.size(); ++i)
            out.append(GetFieldText(domain, fieldNames.at(i)));
    }
    return count;
}

int CDomainFinderData::GetFieldDates(const QString& domain, const QStringList& fieldNames,
                                     int count, bool enable, std::span<OleDateTime> out) const
{
    if (enable) {
        // Stops at the smallest of count, the number of names and the size of out, so nothing is
        // written past the span.
        for (int i = 0; i < count && i < fieldNames.size() && static_cast<size_t>(i) < out.size();
             ++i)
            out[static_cast<size_t>(i)] = GetFieldDate(domain, fieldNames.at(i));
    }
    return count;
}

bool CDomainFinderData::NeedsLookup(const QString& domain, int minutes) const
{
    const int index = FindEntry(domain);
    if (index < 0)
        return false;
    if (minutes <= 0)
        return true;
    const QStringList parts = SplitEntry(m_entries.at(index));
    // Fewer than 3 parts means that the kLookedup field is absent, as with a name just added.
    if (parts.size() < 3)
        return true;
    const OleDateTime lookedup = LocalFromSeconds(ReadInt32(parts.at(kLookedup)));
    if (!IsUsableDate(lookedup))
        return true;
    // Due from the exact end of the interval: looked up at 10:00 with 60 minutes, the domain is
    // due at 11:00 sharp.
    return !(lookedup.addMinutes(minutes) > UiServices::clock().now());
}

bool CDomainFinderData::SaveToFile(const QString& path, QString* error) const
{
    const FileSaveResult result = SaveStringListFile(path, m_entries);
    if (!result && error)
        *error = result.error;
    return result.ok;
}

bool CDomainFinderData::LoadFromFile(const QString& path)
{
    return LoadStringListFile(path, m_entries);
}

// The archive holds just the entries; the current domain, the batch index and the sort state are
// not stored.
void CDomainFinderData::Serialize(ArchiveReader& ar)
{
    SerializeStringArraySafe(m_entries, ar);
}

void CDomainFinderData::Serialize(ArchiveWriter& ar) const
{
    SerializeStringArraySafe(m_entries, ar);
}
