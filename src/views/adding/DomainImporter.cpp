/*
 * Turns typed text, list files and CSV rows into domain names and hands them to the document
 * between a BeginBatch and an EndBatch call. Text is cut into tokens, cleaned and joined with TLDs
 * where it has no dot; generated names take a similar path through a callback into the finder
 * list. CSV data is first flattened into one field list, then matched to a heading table and
 * written row by row. The longer list adds stop the lookup timer before their batch and start it
 * again after it, so an early return has to come before the stop.
 */
#include "views/adding/DomainImporter.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/RowProgress.h"
#include "foundation/CsvTextFunctions.h"
#include "foundation/DateHelpers.h"
#include "foundation/DateParser.h"
#include "foundation/FileChoosers.h"
#include "foundation/TextFiles.h"
#include "foundation/TextHelpers.h"
#include "lookup/TrimCharacters.h"
#include "platform/Clock.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "views/adding/AddedDomainLookups.h"
#include "views/adding/CAddDomainsDlg.h"
#include "views/adding/CsvImportHeadings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QFileInfo>

#include <vector>

namespace {

const QString kAddingDomains = QStringLiteral("Adding Domains...");
const QString kInvalidCsv = QStringLiteral("Invalid CSV file");
// Usable dates past this number are left out of a row together with their column definition. The
// edit stamp added at the end of a row is not counted.
constexpr int kMaxDatesPerRow = 5;

bool SettingOn(const QString& key, int defaultValue)
{
    return GetProfileInt(kSettingsSection, key, defaultValue) != 0;
}

/// A usable domain name: something before its first dot.
bool HasDotAfterStart(const QString& name)
{
    // The index is -1 without a dot and 0 for a leading one, so both ".com" and "shop" fail while
    // "a.com" gives 1 and passes.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot > 0;
}

void RemovePrefix(QString& text, const QString& prefix)
{
    if (text.startsWith(prefix, Qt::CaseInsensitive))
        text.remove(0, prefix.size());
}

void ShowOk(const QString& text)
{
    UiServices::prompter().showMessage(text, QString(), MessageButtons::Ok, MessageIcon::Warning);
}

/// The tokens of a text with the offset of each.
struct Token
{
    QString text;
    qsizetype offset;
};

// A start of -1 means that no token is open. "a.com  b.net" with two blanks gives offsets 0 and 7;
// a run of separators never yields an empty token.
std::vector<Token> SplitTokens(const QString& text)
{
    static const QString kSeparators = QStringLiteral("\r\n\t ");
    std::vector<Token> tokens;
    qsizetype start = -1;
    // The loop runs one step past the last character so that a token reaching the end of the text
    // is closed too. The size test in the next line comes first and keeps at() inside the text.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || kSeparators.contains(text.at(i));
        if (!separator && start < 0)
            start = i;
        if (separator && start >= 0) {
            tokens.push_back({text.mid(start, i - start), start});
            start = -1;
        }
    }
    return tokens;
}

/// Reads a CSV file into headings and flat fields; the lines that gave
/// fields, 0 when the file cannot be read.
int ReadCsvFile(const QString& path, QStringList& headings, QStringList& fields)
{
    QString text;
    if (ReadTextFile(path, text) == 0)
        return 0;
    int lines = 0;
    QStringList lineFields;
    // Both lists must come in empty, because the first line that gives fields is taken as the
    // headings only while there are none.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Lines that give no fields are skipped and not counted.
        if (SplitQuotedLine(lineFields, line, QLatin1Char(','), QLatin1Char('"')) == 0)
            continue;
        ++lines;
        // A row with more or fewer fields than the headings is dropped, though it still counts as
        // a line. This keeps the flat list a whole multiple of the heading count, which
        // ImportCsvRows needs to find a field by its position.
        if (headings.isEmpty())
            headings = lineFields;
        else if (lineFields.size() == headings.size())
            fields << lineFields;
    }
    return lines;
}

/// The table's heading entries that a file's headings select, in the
/// file's order, with the file column of each.
struct SelectedColumn
{
    int fileColumn;
    int headingIndex;
};

// Only the first namesCompared entries of the table are tried, so a smaller number hides the later
// columns. Unknown headings are passed over, and a file column selects at most one entry.
std::vector<SelectedColumn> SelectColumns(const QStringList& headings, int namesCompared)
{
    const auto table = CsvImportHeadings();
    std::vector<SelectedColumn> selected;
    for (int column = 0; column < headings.size(); ++column) {
        for (int h = 0; h < namesCompared; ++h) {
            if (headings.at(column).compare(table[static_cast<size_t>(h)].name,
                                            Qt::CaseInsensitive) == 0) {
                selected.push_back({column, h});
                break;
            }
        }
    }
    return selected;
}

/// The fields of one row ready for the table's field exchange.
struct RowFields
{
    // Three strings per column: name, type, name again. The values lie in one list per type, in
    // the order in which their columns were added.
    QStringList defs;
    QStringList texts;
    std::vector<OleDateTime> dates;
    std::vector<quint8> flags;

    // Adds the definition only; the caller must append the value to the list of the same type, or
    // definitions and values get out of step.
    void add(const QString& column, const QString& type) { defs << column << type << column; }
};

} // namespace

// The document is asked for through the function at each operation, so the importer follows
// whichever project is open. The window serves as parent of the Add Domains dialog.
DomainImporter::DomainImporter(std::function<CKestravaDoc*()> document, AddedDomainLookups& lookups,
                               QWidget* window)
    : m_document(std::move(document)), m_lookups(lookups), m_window(window)
{
}

QString DomainImporter::StripWebAddress(const QString& typed)
{
    QString name = TrimCharacters(typed, u".-");
    RemovePrefix(name, QStringLiteral("http://"));
    RemovePrefix(name, QStringLiteral("https://"));
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        name.truncate(slash);
    return name;
}

QString DomainImporter::CleanToken(const QString& token, bool idnSupport)
{
    QString name = StripWebAddress(token);
    // MakeDomainLabel changes the name in place and is applied only while IDN support is off.
    if (!idnSupport)
        MakeDomainLabel(name);
    return name;
}

// Call it between BeginBatch and EndBatch. A lookup is queued only for a name the document
// accepted, so the result can be counted as one added domain.
bool DomainImporter::addOne(CKestravaDoc& doc, const QString& name, int targetList, bool lookup)
{
    if (!doc.AddDomain(name, targetList, QString(), CBINDomainManagerData::AddOne))
        return false;
    if (lookup)
        m_lookups.queueLookupsForNewDomain(name);
    return true;
}

void DomainImporter::QuickAddDomain(QComboBox& combo)
{
    const bool lookup = SettingOn(QStringLiteral("Do Lookup on Add"), 1);
    CKestravaDoc* doc = m_document();
    if (doc == nullptr)
        return;
    const QString typed = combo.currentText();
    // The second trim catches what the cut at a slash leaves at the end: "example.com./x" first
    // becomes "example.com." and only here "example.com".
    const QString name = TrimCharacters(StripWebAddress(typed), u".- ");
    if (!HasDotAfterStart(name)) {
        combo.setEditText(QString());
        return;
    }
    // An earlier entry of the same name is taken out first, so the name moves to the end of the
    // list instead of appearing twice.
    const int present = combo.findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (present >= 0)
        combo.removeItem(present);
    combo.addItem(name);
    // The oldest names are at the front: with 20 kept, a new one makes 21 and item 0 goes.
    while (combo.count() > kMaxRecentNames)
        combo.removeItem(0);
    // Adding and removing items can change the edit text, so what was typed is put back after the
    // list is settled.
    combo.setEditText(typed);
    // The name stays for another look, selected so the next one typed
    // replaces it instead of running on from it.
    if (QLineEdit* edit = combo.lineEdit())
        edit->selectAll();

    doc->AddDomain(QString(), kDomainTable, QString(), CBINDomainManagerData::BeginBatch);
    const bool added = addOne(*doc, name, kDomainTable, lookup);
    doc->AddDomain(QString(), kDomainTable, QString(), CBINDomainManagerData::EndBatch);
    // The project is marked and the views refreshed only when the document took the name; the
    // recent list has been updated either way.
    if (added) {
        doc->SetModifiedFlag();
        doc->UpdateAllViews(ViewUpdateHint::All);
    }
}

void DomainImporter::OnAddDomains()
{
    if (m_document() == nullptr)
        return;
    CAddDomainsDlg dialog(m_window);
    if (dialog.DoModal() == QDialog::Accepted)
        AddDomainsFromText(dialog.names, dialog.tlds, kDomainTable);
}

int DomainImporter::AddDomainsFromText(const QString& text, const QStringList& tlds, int targetList)
{
    const bool idnSupport = SettingOn(QStringLiteral("Enable IDN Support"), 1);
    const bool lookup = SettingOn(QStringLiteral("Do Lookup on Add"), 1);
    CKestravaDoc* doc = m_document();
    if (text.isEmpty() || doc == nullptr)
        return 0;
    // Nothing may return between here and the restart below, or the timer would stay stopped.
    m_lookups.stopLookupTimer();
    int added = 0;
    {
        // The inner block ends the progress display before the timer starts again.
        RowProgress progress(true, kAddingDomains);
        doc->AddDomain(QString(), targetList, QString(), CBINDomainManagerData::BeginBatch);
        const std::vector<Token> tokens = SplitTokens(text);
        for (size_t i = 0; i < tokens.size(); ++i) {
            const QString name = CleanToken(tokens[i].text, idnSupport);
            if (name.contains(QLatin1Char('.'))) {
                if (HasDotAfterStart(name))
                    added += addOne(*doc, name, targetList, lookup) ? 1 : 0;
            } else if (!name.isEmpty()) {
                // "shop" with the TLDs com and net is tried as "shop.com" and "shop.net"; with an
                // empty list a bare name adds nothing.
                for (const QString& tld : tlds)
                    added +=
                        addOne(*doc, name + QLatin1Char('.') + tld, targetList, lookup) ? 1 : 0;
            }
            // Progress is the offset of the next token in the text: 50 of 200 characters gives 25.
            // After the last token there is no step. Cancelling leaves the loop only, so the batch
            // is still ended and the names already added stay.
            if (i + 1 < tokens.size() &&
                progress.stepCancelled(static_cast<int>(tokens[i + 1].offset * 100 / text.size())))
                break;
        }
        doc->AddDomain(QString(), targetList, QString(), CBINDomainManagerData::EndBatch);
    }
    m_lookups.startLookupTimer();
    return added;
}

void DomainImporter::OnImportDomains()
{
    const bool csvAllowed = SettingOn(QStringLiteral("Allow CSV Data During Domain Import"), 0);
    CKestravaDoc* doc = m_document();
    if (doc == nullptr)
        return;
    const QString filter =
        csvAllowed ? QStringLiteral("Supported Files (*.txt;*.kqz;*.csv)|*.txt;*.kqz;*.csv|"
                                    "Text Files (*.txt)|*.txt|KQZ Files (*.kqz)|*.kqz|"
                                    "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||")
                   : QStringLiteral("Supported Files (*.txt;*.kqz)|*.txt;*.kqz|Text Files "
                                    "(*.txt)|*.txt|KQZ Files (*.kqz)|*.kqz|All Files (*.*)|*.*||");
    const QString extension =
        csvAllowed ? QStringLiteral("txt;*.kqz;*.csv") : QStringLiteral("txt;*.kqz");
    QString path;
    if (!BrowseForFile(true, path, filter, extension, QStringLiteral("Select the File")))
        return;
    // The file's own extension decides, so a folder or a name that merely
    // holds ".kqz" somewhere is not taken for a record file.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QStringLiteral("kqz"), Qt::CaseInsensitive) == 0) {
        m_lookups.stopLookupTimer();
        doc->ImportLegacyFile(path, false);
        m_lookups.startLookupTimer();
    } else if (suffix.compare(QStringLiteral("csv"), Qt::CaseInsensitive) != 0) {
        // Every other suffix, or none, is read as plain text. No TLDs are passed, so only names
        // with a dot are added.
        QString text;
        if (ReadTextFile(path, text) > 0)
            AddDomainsFromText(text, QStringList(), kDomainTable);
    } else if (csvAllowed) {
        ImportCsvFile(path);
    }
}

// Does not ask for the setting that allows CSV files in the list import.
void DomainImporter::OnImportDomainData()
{
    if (m_document() == nullptr)
        return;
    QString path;
    if (AskOpenCsvFileName(path))
        ImportCsvFile(path);
}

int DomainImporter::ImportCsvFile(const QString& path)
{
    if (m_document() == nullptr)
        return 0;
    QStringList headings;
    QStringList fields;
    const int lines = ReadCsvFile(path, headings, fields);
    if (lines == 0)
        return 0;
    // A cancelled import also returns true, because rows before the cancel may have been written
    // and the project must be marked for them.
    if (ImportCsvRows(headings, fields)) {
        if (CKestravaDoc* doc = m_document()) {
            doc->SetModifiedFlag();
            doc->UpdateAllViews(ViewUpdateHint::All);
        }
    }
    // Counts the heading line too and does not tell whether the rows were accepted.
    return lines;
}

bool DomainImporter::ImportCsvRows(const QStringList& headings, const QStringList& fields)
{
    const bool writeProtect = SettingOn(QStringLiteral("Write Protect On Manual Edit"), 1);
    const bool manualEditsOff = SettingOn(QStringLiteral("Disable Manual Edits"), 0);
    const bool idnSupport = SettingOn(QStringLiteral("Enable IDN Support"), 1);
    CKestravaDoc* doc = m_document();
    const qsizetype width = headings.size();
    const bool hasDomain = headings.contains(QStringLiteral("domain"), Qt::CaseInsensitive);
    // The zero width test must come before the remainder, which would otherwise divide by zero.
    // Headings alone are refused, since at least one full row is needed; 6 fields under 3 headings
    // make 2 rows.
    if (doc == nullptr || width == 0 || fields.size() < width || fields.size() % width != 0 ||
        !hasDomain) {
        ShowOk(kInvalidCsv);
        return false;
    }
    const auto table = CsvImportHeadings();
    if (manualEditsOff)
        ShowOk(QStringLiteral("Manual editing of data is disabled. Only some columns will be "
                              "imported.\n\nTo enable manual entry of other data, use the "
                              "'Config' (tab) > 'App Settings' dialog panel"));
    // With manual edits off, the table is searched only up to kCsvHeadingsWithoutManualEdit, so
    // the columns after it are treated like unknown headings.
    const auto selected = SelectColumns(headings, manualEditsOff ? kCsvHeadingsWithoutManualEdit
                                                                 : static_cast<int>(table.size()));
    // Fewer than two known columns are refused, for example "domain" beside a single unknown
    // heading: there would be no data to write.
    if (selected.size() < 2) {
        ShowOk(kInvalidCsv);
        return false;
    }
    // One selected column from the manual part of the table is enough to have each written row
    // stamped as edited, whatever its fields hold.
    bool markEdited = false;
    for (const SelectedColumn& column : selected)
        markEdited = markEdited || column.headingIndex >= kCsvHeadingsWithoutManualEdit;

    CBINDomainManagerData& data = doc->domainData();
    const int rows = static_cast<int>(fields.size() / width);
    RowProgress progress(rows > 100, QStringLiteral("Adding CSV Data To Domains"));
    for (int r = 0; r < rows; ++r) {
        RowFields row;
        int tableRow = -1;
        for (const SelectedColumn& column : selected) {
            const CsvImportHeading& heading = table[static_cast<size_t>(column.headingIndex)];
            // The fields lie row after row: row 2 of a file 4 wide, file column 1, is field 2 * 4
            // + 1 = 9.
            const QString& value = fields.at(r * width + column.fileColumn);
            // Entry 0 of the heading table is the domain name. It picks the table row and adds
            // nothing to the fields to be written.
            if (column.headingIndex == 0) {
                // Cleaned as a typed name, so the row is the one a text
                // import of the same name would have made.
                const QString name = CleanToken(value.trimmed(), idnSupport);
                // Skips this column only; tableRow stays -1, and the test after the loop then
                // keeps the row from being written.
                if (!HasDotAfterStart(name))
                    continue;
                tableRow = data.FindDomainRow(name);
                // An unknown domain is added in a batch of its own, which ends before the second
                // search asks for its row. If the add was refused, the row stays negative. No
                // lookup is queued here.
                if (tableRow < 0) {
                    doc->AddDomain(QString(), kDomainTable, QString(),
                                   CBINDomainManagerData::BeginBatch);
                    doc->AddDomain(name, kDomainTable, QString(), CBINDomainManagerData::AddOne);
                    doc->AddDomain(QString(), kDomainTable, QString(),
                                   CBINDomainManagerData::EndBatch);
                    tableRow = data.FindDomainRow(name);
                }
            } else if (heading.type == QStringLiteral("date")) {
                OleDateTime date;
                DateOrderHint hint;
                // A value that is no usable date adds neither definition nor date, so that column
                // is left out of the write for this row.
                if (row.dates.size() < kMaxDatesPerRow && ParseDate(value, date, hint) &&
                    IsUsableDate(date)) {
                    row.add(heading.name, heading.type);
                    row.dates.push_back(date);
                }
            } else if (heading.type == QStringLiteral("text")) {
                // An empty text is passed on as well, unlike an unusable date. Columns of types
                // other than date and text are ignored.
                row.add(heading.name, heading.type);
                row.texts << value;
            }
        }
        if (markEdited && !manualEditsOff) {
            row.add(QStringLiteral("Manual Edited At"), QStringLiteral("date"));
            row.dates.push_back(UiServices::clock().now());
            row.add(QStringLiteral("Edited"), QStringLiteral("BOOL"));
            row.flags.push_back(1);
            if (writeProtect) {
                row.add(QStringLiteral("Write Protect"), QStringLiteral("BOOL"));
                row.flags.push_back(1);
            }
        }
        // Written only after all columns are read, because the domain column may stand anywhere in
        // the file.
        if (tableRow >= 0) {
            data.ExchangeFields(tableRow, row.defs, static_cast<int>(row.defs.size()), row.texts,
                                static_cast<int>(row.texts.size()), row.dates, {}, row.flags,
                                static_cast<int>(row.flags.size()), false);
        }
        // Cancelling keeps the rows written so far; the result is still true.
        if (progress.stepCancelled(r * 100 / rows))
            break;
    }
    return true;
}

// Expand turns one given name into the names to add, and an empty list skips it. Finder names
// never queue lookups.
int DomainImporter::addToFinder(const QStringList& names,
                                const std::function<QStringList(const QString&)>& expand)
{
    CKestravaDoc* doc = m_document();
    if (doc == nullptr)
        return 0;
    m_lookups.stopLookupTimer();
    int added = 0;
    {
        RowProgress progress(true, kAddingDomains);
        doc->AddDomain(QString(), kFinderList, QString(), CBINDomainManagerData::BeginBatch);
        const auto count = names.size();
        for (qsizetype i = 0; i < count; ++i) {
            for (const QString& name : expand(names.at(i)))
                added += addOne(*doc, name, kFinderList, false) ? 1 : 0;
            // With 4 names the steps are 0, 25, 50 and 75. The count cannot be zero inside the
            // loop.
            if (progress.stepCancelled(static_cast<int>(i * 100 / count)))
                break;
        }
        doc->AddDomain(QString(), kFinderList, QString(), CBINDomainManagerData::EndBatch);
    }
    m_lookups.startLookupTimer();
    return added;
}

int DomainImporter::AddGeneratedDomains(const QStringList& names, const QStringList& tlds)
{
    const bool idnSupport = SettingOn(QStringLiteral("Enable IDN Support"), 1);
    // The callback holds references to local values, which is enough because addToFinder runs it
    // before returning and does not keep it.
    return addToFinder(names, [&](const QString& raw) {
        QString name = TrimCharacters(raw, u".-");
        if (!idnSupport)
            MakeDomainLabel(name);
        // Unlike names from a text, these are not stripped of a web scheme or path. "-shop-" with
        // com and net gives "shop.com" and "shop.net".
        if (name.contains(QLatin1Char('.')))
            return HasDotAfterStart(name) ? QStringList{name} : QStringList();
        QStringList joined;
        if (!name.isEmpty()) {
            for (const QString& tld : tlds)
                joined << name + QLatin1Char('.') + tld;
        }
        return joined;
    });
}

int DomainImporter::AddDomainList(const QStringList& names)
{
    return addToFinder(names, [](const QString& name) {
        return name.isEmpty() ? QStringList() : QStringList{name};
    });
}
