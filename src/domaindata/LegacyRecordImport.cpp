/*
 * Reads domain records from an archive file and appends those with new names to the table. All
 * records are read into memory first; then the table's names are gathered, and each record not
 * among them becomes a row with a SID of its own. An error in the count or in a record header is
 * reported and ends the reading, but the records read before it are still imported. The result is
 * the number of rows added, which is 0 when the file cannot be opened.
 */
#include "domaindata/LegacyRecordImport.h"

#include "domaindata/CDomainData.h"
#include "domaindata/DomainCategories.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/ArchiveReader.h"
#include "foundation/CGenericTableData.h"
#include "foundation/DateHelpers.h"
#include "foundation/TextHelpers.h"

#include <QFile>
#include <QHashFunctions>

#include <unordered_set>
#include <vector>

namespace Col = DomainTableColumns;

namespace {

// Contacts: 1 owner, 2 admin, 3 tech, 4 billing; the texts used.
constexpr int kContactName = 1;
constexpr int kContactEmail = 10;

// Fills the caller's list in place, so the records read so far survive an exception that leaves
// this function.
void readRecords(QFile& file, const QString& path, std::vector<CDomainData>& records)
{
    ArchiveReader ar(file, path);
    quint32 count = 0;
    try {
        count = ar.readDword();
    } catch (const ArchiveException& e) {
        ReportArchiveError(e);
        return;
    }
    for (quint32 i = 0; i < count; ++i) {
        try {
            if (!ar.readObjectHeader(CDomainData::kClass)) {
                // An empty record drops the list read so far.
                records.clear();
                break;
            }
        } catch (const ArchiveException& e) {
            ReportArchiveError(e);
            break;
        }
        // The record joins the list before its fields are read, so one cut short by a device
        // failure is kept as well.
        records.emplace_back().Serialize(ar);
    }
}

void setUsableDate(CGenericTableData& table, int row, const QString& column,
                   const OleDateTime& date)
{
    // An unusable date writes nothing, which leaves the cell of the new row unset.
    if (IsUsableDate(date))
        table.SetDate(row, column, date);
}

void appendRecord(CGenericTableData& table, const CDomainData& record, QStringList* categories,
                  quint32 sid)
{
    // Read once, before the first write makes the row and raises the count.
    const int row = table.GetRowCount();
    table.SetString(row, Col::Domain, record.texts[0]);
    setUsableDate(table, row, Col::RegistryExpiry, record.dates[3]);
    setUsableDate(table, row, Col::RegistrarExpiry, record.dates[1]);
    setUsableDate(table, row, Col::CreatedOn, record.dates[0]);
    setUsableDate(table, row, Col::LastUpdate, record.dates[2]);
    setUsableDate(table, row, Col::Lookedup, record.dates[4]);

    const auto& n = record.nameServersAndNotes;
    const auto& c = record.contacts;
    // Contacts are indexed from 0 here, so c[1] is the admin and c[3] the billing contact. The
    // eight texts of `n` are four name servers, then four notes.
    const std::pair<QString, const QString*> texts[] = {
        {Col::NameServer(1), &n[0]},
        {Col::NameServer(2), &n[1]},
        {Col::NameServer(3), &n[2]},
        {Col::NameServer(4), &n[3]},
        {Col::Status, &record.texts[6]},
        {Col::Availability, &record.texts[7]},
        {Col::AdminEmail, &c[1].texts[kContactEmail]},
        {Col::BillingEmail, &c[3].texts[kContactEmail]},
        {Col::TechEmail, &c[2].texts[kContactEmail]},
        {Col::Registrar, &record.texts[4]},
        {Col::WhoisServer, &record.texts[5]},
        {Col::Ip, &record.texts[2]},
        {Col::Id, &record.texts[1]},
        {Col::NotesA, &n[4]},
        {Col::NotesB, &n[5]},
        {Col::NotesC, &n[6]},
        {Col::NotesD, &n[7]},
        {Col::Owner, &c[0].texts[kContactName]},
        {Col::RegistrarWhois, &record.registrarWhois},
    };
    for (const auto& [column, text] : texts)
        table.SetString(row, column, *text);

    // Without a category list, the record's categories are dropped and no flag column is written.
    if (categories) {
        for (const QString& name : record.categories) {
            table.SetByte(row, MakeCategoryColumnName(name), 1);
            AddStringIfAbsent(name, *categories);
        }
    }
    // The cell is signed: a SID of 3000000000 would be stored as -1294967296.
    table.SetInt(row, Col::SID, static_cast<qint32>(sid));
}

} // namespace

int ImportLegacyRecords(const QString& path, CGenericTableData& table, QStringList* categories,
                        const std::function<quint32()>& takeSid)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    std::vector<CDomainData> records;
    try {
        readRecords(file, path, records);
    } catch (const ArchiveFileError&) {
        // The device failed: what was read stays, the rest is lost.
        ReportArchiveError(ArchiveException(ArchiveErrorCause::Generic, path));
    }

    // Exact names of the table, and of the records added, for the skip test.
    std::unordered_set<QString> present;
    const int nameColumn = table.FindHeading(Col::Domain);
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const OleVariant& name = table.GetValueAt(row, nameColumn);
        // A cell without text is no name, so it does not block a record whose name is empty.
        if (name.vt() == VT_BSTR)
            present.insert(name.textValue());
    }
    int added = 0;
    for (const CDomainData& record : records) {
        // Tests and remembers the name in one step: of two records with the same name the first
        // wins. Letter case counts, so "A.com" is added beside "a.com".
        if (!present.insert(record.texts[0]).second)
            continue;
        // The SID is taken after the test, so skipped records use none up.
        appendRecord(table, record, categories, takeSid());
        ++added;
    }
    return added;
}
