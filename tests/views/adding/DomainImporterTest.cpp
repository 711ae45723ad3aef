#include "ViewsTestSupport.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/KqzWriter.h"
#include "foundation/DateHelpers.h"
#include "platform/RegistryProfile.h"
#include "views/adding/AddedDomainLookups.h"
#include "views/adding/CAddDomainsDlg.h"
#include "views/adding/CTLDCheckListBox.h"
#include "views/adding/DomainImporter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace {

namespace Col = DomainTableColumns;
const QString kSettings = QStringLiteral("Settings");

QString ImportFixture(const char* name)
{
    // The folder is joined to the text by the compiler, so the macro has to be a string literal.
    return QStringLiteral(KESTRAVA_TEST_DATA "/import/") + QLatin1String(name);
}

// Keeps timer calls and queued names in separate lists, so that a test can check the stop and
// start order without listing the domains. Nothing is looked up.
class RecordingLookups final : public AddedDomainLookups
{
public:
    void stopLookupTimer() override { calls << QStringLiteral("stop"); }
    void startLookupTimer() override { calls << QStringLiteral("start"); }
    void queueLookupsForNewDomain(const QString& domain) override { queued << domain; }

    QStringList calls;
    QStringList queued;
};

class DomainImporterTest : public ViewsTest
{
protected:
    DomainImporterTest() { doc.OnNewDocument(); }

    // Lists the names in table order, so comparisons also check the order in which rows were
    // added.
    QStringList domains() const
    {
        QStringList names;
        const auto& data = doc.domainData();
        for (int row = 0; row < data.GetRowCount(); ++row)
            names << data.GetString(row, Col::Domain);
        return names;
    }
    QString cell(const QString& domain, const QString& column) const
    {
        const int row = doc.domainData().FindDomainRow(domain);
        // The marker keeps a missing domain from looking like an empty cell.
        return row < 0 ? QStringLiteral("<no row>") : doc.domainData().GetString(row, column);
    }
    // Unlike cell(), this does not check for a missing row, so it is meant for domains known to be
    // in the table.
    OleVariant value(const QString& domain, const QString& column) const
    {
        return doc.domainData().GetValue(doc.domainData().FindDomainRow(domain), column);
    }
    // The file closes when the function returns, so the bytes are on disk before the path is used.
    QString tempFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(dataDir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    CKestravaDoc doc;
    RecordingLookups lookups;
    // The importer asks for the document through the lambda at run time, so setting this to null
    // acts as a closed project without building a new importer.
    CKestravaDoc* active = &doc;
    // Declared last: it is given a reference to lookups and reads active, so both have to exist
    // before it and outlive it.
    DomainImporter importer{[this] { return active; }, lookups};
};

TEST_F(DomainImporterTest, AddDomainsFromTextTable)
{
    const QStringList comNet{QStringLiteral("com"), QStringLiteral("net")};
    const struct
    {
        const char16_t* text;
        QStringList tlds;
        // With 0 the letters outside ASCII are dropped before the ends are trimmed: "é-café.fr"
        // becomes "-caf.fr" and then "caf.fr", while "ü" is left empty and gets no TLD. With 1 the
        // name is kept whole.
        int idn;
        QStringList added;
    } cases[] = {
        {u"web sample.org",
         comNet,
         1,
         {QStringLiteral("web.com"), QStringLiteral("web.net"), QStringLiteral("sample.org")}},
        {u"web\r\n", {}, 1, {}},
        {u"a.com\tA.COM\n\na.com", {}, 1, {QStringLiteral("a.com")}},
        {u".lead.com -x.com- HTTPS://Www.Shop.com/cart?x=1 http://.dot.com",
         {},
         1,
         {QStringLiteral("lead.com"), QStringLiteral("x.com"), QStringLiteral("Www.Shop.com")}},
        {u"http://https://b.com", {}, 1, {QStringLiteral("b.com")}},
        {u"\u00e9-caf\u00e9.fr \u00fc", comNet, 0, {QStringLiteral("caf.fr")}},
        {u"\u00e9-caf\u00e9.fr", comNet, 1, {QStringLiteral("\u00e9-caf\u00e9.fr")}},
        {u"", comNet, 1, {}},
    };
    for (const auto& c : cases) {
        // Names already in the table would not be added again, so each case starts from an empty
        // one.
        doc.DeleteAllDomains();
        lookups.queued.clear();
        WriteProfileInt(kSettings, QStringLiteral("Enable IDN Support"), c.idn);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(importer.AddDomainsFromText(text, c.tlds, DomainImporter::kDomainTable),
                  c.added.size())
            << text.toStdString();
        EXPECT_EQ(domains(), c.added) << text.toStdString();
        EXPECT_EQ(lookups.queued, c.added) << "Do Lookup on Add is on by default";
    }
}

TEST_F(DomainImporterTest, TextAddHoldsTheTimerAndShowsProgress)
{
    WriteProfileInt(kSettings, QStringLiteral("Do Lookup on Add"), 0);
    doc.SetModifiedFlag(false);
    EXPECT_EQ(importer.AddDomainsFromText(QStringLiteral("one.com"), {}, 0), 1);
    // The timer is held even though this add queues nothing.
    EXPECT_EQ(lookups.calls, (QStringList{QStringLiteral("stop"), QStringLiteral("start")}));
    EXPECT_TRUE(lookups.queued.isEmpty());
    EXPECT_EQ(ui.progress.starts, 1) << "shown for every call";
    EXPECT_EQ(ui.progress.finishes, 1);
    EXPECT_TRUE(doc.IsModified());

    lookups.calls.clear();
    // Without a document the call returns before it touches the timer.
    active = nullptr;
    EXPECT_EQ(importer.AddDomainsFromText(QStringLiteral("two.com"), {}, 0), 0);
    EXPECT_TRUE(lookups.calls.isEmpty());
}

TEST_F(DomainImporterTest, CancelStopsBeforeTheNextToken)
{
    ui.progress.cancelAtPercent = 50;
    // Offsets 0, 6, 12, 18 of a 23-character text: 26 %, 52 % (cancel), ...
    EXPECT_EQ(importer.AddDomainsFromText(QStringLiteral("a.com b.com c.com d.com"), {}, 0), 2);
    EXPECT_EQ(domains(), (QStringList{QStringLiteral("a.com"), QStringLiteral("b.com")}));
    // The percentage is the offset of the next token over the length, rounded down: 6 * 100 / 23
    // is 26 and 12 * 100 / 23 is 52. The first is below 50, so b.com is still added; the second
    // ends the run before c.com.
    EXPECT_EQ(ui.progress.percents, (std::vector<int>{26, 52}));
}

TEST_F(DomainImporterTest, QuickAddCleansAndKeepsRecentNames)
{
    QComboBox combo;
    combo.setEditable(true);
    const struct
    {
        const char16_t* typed;
        const char16_t* added; // empty: nothing added, edit text cleared
    } cases[] = {
        {u"HTTPS://www.Example.COM/some/path", u"www.Example.COM"},
        {u" -shop.net. ", u"shop.net"},
        {u"nodot", u""},
        {u"https://", u""},
    };
    for (const auto& c : cases) {
        doc.DeleteAllDomains();
        const QString typed = QString::fromUtf16(c.typed);
        const QString added = QString::fromUtf16(c.added);
        combo.setEditText(typed);
        importer.QuickAddDomain(combo);
        EXPECT_EQ(domains(), added.isEmpty() ? QStringList() : QStringList{added});
        EXPECT_EQ(combo.currentText(), added.isEmpty() ? QString() : typed);
        // Typing the next name replaces the kept one.
        EXPECT_EQ(combo.lineEdit()->selectedText(), added.isEmpty() ? QString() : typed);
    }
    // The queue is not cleared between the cases, so it holds the two names that were accepted.
    EXPECT_EQ(lookups.queued,
              (QStringList{QStringLiteral("www.Example.COM"), QStringLiteral("shop.net")}));

    // Fills the list to its limit with n0.com to n19.com. n5.com is already there and only moves
    // to index 19, so the count stays at 20 and n0.com stays first. The new name fresh.com then
    // pushes n0.com out, which leaves n1.com at the front.
    combo.clear();
    for (int i = 0; i < DomainImporter::kMaxRecentNames; ++i)
        combo.addItem(QStringLiteral("n%1.com").arg(i));
    combo.setEditText(QStringLiteral("n5.com"));
    importer.QuickAddDomain(combo);
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.findText(QStringLiteral("n5.com")), 19) << "moved to the end, listed once";
    combo.setEditText(QStringLiteral("fresh.com"));
    importer.QuickAddDomain(combo);
    EXPECT_EQ(combo.count(), 20);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("n1.com")) << "the first entry went";
    EXPECT_EQ(combo.itemText(19), QStringLiteral("fresh.com"));
}

TEST_F(DomainImporterTest, AddDomainsDialogJoinsTickedTlds)
{
    // The dialog fills its list from these stored ticks, so they are written before it opens.
    WriteProfileInt(QStringLiteral("TLDs"), QStringLiteral("com"), 1);
    WriteProfileInt(QStringLiteral("TLDs"), QStringLiteral("org"), 1);
    AnswerNextModal<CAddDomainsDlg>([](CAddDomainsDlg& dialog) {
        dialog.namesEdit()->setPlainText(QStringLiteral("word\nname.net"));
        dialog.OnOK();
    });
    importer.OnAddDomains();
    EXPECT_EQ(domains(), (QStringList{QStringLiteral("word.com"), QStringLiteral("word.org"),
                                      QStringLiteral("name.net")}));
}

TEST_F(DomainImporterTest, ImportRoutesByExtension)
{
    KqzRecord record;
    record.texts[0] = QStringLiteral("legacy.com");
    // The record is built in memory; its first text is the domain name that the import should
    // produce.
    const QByteArray kqz = KqzWriter(1).record(record).bytes();
    QFile names(ImportFixture("names.txt"));
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    // The bytes are read once and written again under other names, so that the same content can be
    // imported under different extensions.
    const QByteArray text = names.readAll();
    QFile csv(ImportFixture("notes-only.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray csvBytes = csv.readAll();

    const QStringList fromText{QStringLiteral("example.com"), QStringLiteral("www.Site.org"),
                               QStringLiteral("lead.com"),    QStringLiteral("dup.com"),
                               QStringLiteral("tabbed.net"),  QStringLiteral("other.io"),
                               QStringLiteral("dash-.biz")};
    const struct
    {
        QString file;
        QByteArray bytes;
        // Matters only to the CSV cases: with 0 the file is ignored, with 1 its rows are added.
        int allowCsv;
        QStringList added;
        // List and record files hold the lookup timer during the import; CSV files leave it alone,
        // even when their rows are taken.
        QStringList timer;
    } cases[] = {
        {QStringLiteral("list.KQZ"),
         kqz,
         0,
         {QStringLiteral("legacy.com")},
         {QStringLiteral("stop"), QStringLiteral("start")}},
        {QStringLiteral("names.txt"),
         text,
         0,
         fromText,
         {QStringLiteral("stop"), QStringLiteral("start")}},
        // Only the extension counts: this is a text file.
        {QStringLiteral("old.kqz.txt"),
         text,
         0,
         fromText,
         {QStringLiteral("stop"), QStringLiteral("start")}},
        {QStringLiteral("data.csv"), csvBytes, 0, {}, {}},
        {QStringLiteral("data.CSV"),
         csvBytes,
         1,
         {QStringLiteral("example.com"), QStringLiteral("other.com")},
         {}},
    };
    for (const auto& c : cases) {
        doc.DeleteAllDomains();
        lookups.calls.clear();
        lookups.queued.clear();
        WriteProfileInt(kSettings, QStringLiteral("Allow CSV Data During Domain Import"),
                        c.allowCsv);
        // Queued before the import, which asks for its file while it runs.
        ui.fileDialogs.answers.push_back(tempFile(c.file, c.bytes));
        importer.OnImportDomains();
        EXPECT_EQ(domains(), c.added) << c.file.toStdString();
        EXPECT_EQ(lookups.calls, c.timer) << c.file.toStdString();
        EXPECT_EQ(ui.fileDialogs.captions.back(), QStringLiteral("Select the File"));
    }
    EXPECT_TRUE(lookups.queued.isEmpty()) << "the record import queues nothing; CSV neither";

    active = nullptr; // no project: nothing is asked or read
    // The count is taken first, so that an unchanged number shows that no file dialog was opened.
    const auto asked = ui.fileDialogs.captions.size();
    importer.OnImportDomains();
    importer.OnImportDomainData();
    EXPECT_EQ(importer.ImportCsvFile(ImportFixture("notes-only.csv")), 0);
    EXPECT_TRUE(ui.prompter.messages.empty());
    EXPECT_EQ(ui.fileDialogs.captions.size(), asked);
    active = &doc;

    ui.fileDialogs.answers.push_back(QString()); // cancelled
    doc.DeleteAllDomains();
    importer.OnImportDomains();
    EXPECT_TRUE(domains().isEmpty());
}

TEST_F(DomainImporterTest, CsvDataImportWritesRowsAndMarksManualEdits)
{
    // The domain is put in beforehand so that the file has both a row to update and rows to add;
    // the import must not list example.com twice.
    doc.AddDomain(QString(), 0, QString(), 1);
    doc.AddDomain(QStringLiteral("example.com"), 0, QString(), 0);
    doc.AddDomain(QString(), 0, QString(), 2);
    // Adding the row may have marked the document, so the flag is cleared to show that the import
    // sets it.
    doc.SetModifiedFlag(false);

    ui.fileDialogs.answers.push_back(ImportFixture("domains.csv"));
    importer.OnImportDomainData();
    EXPECT_TRUE(ui.prompter.messages.empty());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(domains(), (QStringList{QStringLiteral("example.com"), QStringLiteral("New.com"),
                                      QStringLiteral("spaced.org")}));
    EXPECT_EQ(cell(QStringLiteral("example.com"), Col::NotesA), QStringLiteral("first note"));
    EXPECT_EQ(cell(QStringLiteral("example.com"), Col::Registrar), QStringLiteral("Registrar One"));
    EXPECT_EQ(value(QStringLiteral("example.com"), Col::RegistryExpiry).dateValue().date(),
              OleDateTime(2027, 3, 4, 0, 0, 0).date());
    EXPECT_EQ(cell(QStringLiteral("New.com"), Col::NotesA), QStringLiteral("note, with comma"));
    EXPECT_EQ(cell(QStringLiteral("spaced.org"), Col::NotesA), QStringLiteral("say \"hi\""));
    EXPECT_NE(value(QStringLiteral("spaced.org"), Col::RegistryExpiry).dateValue().GetYear(), 1950)
        << "a date before 1971 is not taken";
    EXPECT_EQ(doc.domainData().FindDomainRow(QStringLiteral("short.com")), -1);
    EXPECT_EQ(doc.domainData().FindDomainRow(QStringLiteral("ends.com")), -1)
        << "a final separator starts no empty field, so the row is short";
    // One updated row and one new row: both count as edited by hand, are protected and carry the
    // time of the fake clock.
    for (const QString& domain : {QStringLiteral("example.com"), QStringLiteral("New.com")}) {
        EXPECT_EQ(value(domain, Col::Edited).byteValue(), 1);
        EXPECT_EQ(value(domain, Col::WriteProtect).byteValue(), 1);
        EXPECT_EQ(value(domain, QStringLiteral("Manual Edited At")).dateValue(), ui.clock.local);
    }
}

TEST_F(DomainImporterTest, CsvManualEditSettings)
{
    WriteProfileInt(kSettings, QStringLiteral("Write Protect On Manual Edit"), 0);
    // The 6 returned is not the number of domains: in the test above the same file leaves three
    // rows in the table.
    EXPECT_EQ(importer.ImportCsvFile(ImportFixture("domains.csv")), 6);
    EXPECT_EQ(value(QStringLiteral("example.com"), Col::Edited).byteValue(), 1);
    EXPECT_EQ(value(QStringLiteral("example.com"), Col::WriteProtect).byteValue(), 0);

    doc.DeleteAllDomains();
    // Notes still come in, but the registrar column is skipped and the row is not marked as
    // edited. The returned count stays at 6.
    WriteProfileInt(kSettings, QStringLiteral("Disable Manual Edits"), 1);
    EXPECT_EQ(importer.ImportCsvFile(ImportFixture("domains.csv")), 6);
    ASSERT_EQ(ui.prompter.messages.size(), 1U);
    EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(
        QStringLiteral("Manual editing of data is disabled. Only some columns will be imported.")));
    EXPECT_EQ(cell(QStringLiteral("example.com"), Col::NotesA), QStringLiteral("first note"));
    EXPECT_TRUE(cell(QStringLiteral("example.com"), Col::Registrar).isEmpty());
    EXPECT_EQ(value(QStringLiteral("example.com"), Col::Edited).byteValue(), 0);

    ui.prompter.messages.clear();
    EXPECT_EQ(importer.ImportCsvFile(ImportFixture("notes-only.csv")), 3);
    EXPECT_EQ(ui.prompter.messages.size(), 1U) << "shown whatever the headings";
}

TEST_F(DomainImporterTest, CsvAcceptsEveryHeading)
{
    importer.ImportCsvFile(ImportFixture("all-headings.csv"));
    const QString d = QStringLiteral("all.com");
    // The values checked here all differ, down to the years 2000 and 2001 of the two dates, so a
    // heading that led to the wrong column would show.
    EXPECT_EQ(cell(d, Col::NotesD), QStringLiteral("nd"));
    EXPECT_EQ(cell(d, QStringLiteral("Default Subdomain")), QStringLiteral("www"));
    EXPECT_EQ(cell(d, Col::Owner), QStringLiteral("Owner Ltd"));
    EXPECT_EQ(cell(d, QStringLiteral("NS8")), QStringLiteral("ns8.all.com"));
    EXPECT_EQ(cell(d, Col::BillingEmail), QStringLiteral("b@all.com"));
    EXPECT_EQ(value(d, Col::RegistryCreated).dateValue().GetYear(), 2000);
    EXPECT_EQ(value(d, Col::CreatedOn).dateValue().GetYear(), 2001);
    EXPECT_EQ(doc.domainData().GetValue(0, QStringLiteral("Home Page Token")).isEmpty(), true);
}

TEST_F(DomainImporterTest, CsvRowsRefused)
{
    const QString invalid = QStringLiteral("Invalid CSV file");
    const QStringList domainNotes{QStringLiteral("domain"), QStringLiteral("Notes-A")};
    // Refused are a Domain column alone, three fields under two headings, no fields at all, a
    // table without a Domain heading, and the heading "Colour" beside Domain. Each gives one
    // message and leaves the table empty.
    const struct
    {
        QStringList headings;
        QStringList fields;
    } cases[] = {
        {{QStringLiteral("Domain")}, {QStringLiteral("a.com")}},
        {domainNotes, {QStringLiteral("a.com"), QStringLiteral("n"), QStringLiteral("x")}},
        {domainNotes, {}},
        {{QStringLiteral("Name"), QStringLiteral("Notes-A")},
         {QStringLiteral("a.com"), QStringLiteral("n")}},
        {{QStringLiteral("Domain"), QStringLiteral("Colour")},
         {QStringLiteral("a.com"), QStringLiteral("red")}},
    };
    for (const auto& c : cases) {
        ui.prompter.messages.clear();
        EXPECT_FALSE(importer.ImportCsvRows(c.headings, c.fields));
        ASSERT_EQ(ui.prompter.messages.size(), 1U);
        EXPECT_EQ(ui.prompter.messages[0].text, invalid);
        EXPECT_TRUE(domains().isEmpty());
    }
}

TEST_F(DomainImporterTest, CsvProgressFrom101Rows)
{
    // The two sizes sit on either side of the limit: 100 rows run without a progress display, 101
    // rows start it once.
    for (const int rows : {100, 101}) {
        doc.DeleteAllDomains();
        ui.progress = {};
        QStringList fields;
        // The fields form one flat list, two for each row, matching the two headings passed below.
        for (int i = 0; i < rows; ++i)
            fields << QStringLiteral("d%1.com").arg(i) << QStringLiteral("n");
        EXPECT_TRUE(
            importer.ImportCsvRows({QStringLiteral("Domain"), QStringLiteral("Notes-A")}, fields));
        EXPECT_EQ(ui.progress.starts, rows > 100 ? 1 : 0);
        EXPECT_EQ(doc.domainData().GetRowCount(), rows);
    }
    doc.DeleteAllDomains();
    ui.progress = {};
    ui.progress.cancelAtPercent = 1;
    QStringList fields;
    for (int i = 0; i < 200; ++i)
        fields << QStringLiteral("d%1.com").arg(i) << QStringLiteral("n");
    // A cancelled import still returns true, and the rows written so far stay.
    EXPECT_TRUE(
        importer.ImportCsvRows({QStringLiteral("Domain"), QStringLiteral("Notes-A")}, fields));
    // With 200 rows the first two stay at 0 percent when rounded down, and the third, at index 2,
    // reaches 2 * 100 / 200 = 1, the cancel mark.
    EXPECT_EQ(doc.domainData().GetRowCount(), 3) << "Cancel ends the loop after the row";
}

TEST_F(DomainImporterTest, FinderAdds)
{
    WriteProfileInt(kSettings, QStringLiteral("Enable IDN Support"), 0);
    // "web" takes both TLDs and gives two, ".x.org" and "a.b." lose their outer dots and give one
    // each, and "é!" has nothing left with IDN off, so the total is 4.
    EXPECT_EQ(importer.AddGeneratedDomains({QStringLiteral("web"), QStringLiteral(".x.org"),
                                            QStringLiteral("a.b."), QStringLiteral("\u00e9!")},
                                           {QStringLiteral("com"), QStringLiteral("net")}),
              4);
    // This list is taken without the name rules: "Any Thing" counts despite its space, and only
    // the empty entry is passed over.
    EXPECT_EQ(importer.AddDomainList({QStringLiteral("Any Thing"), QString()}), 1);
    // Four generated names and one listed name go to the finder's own data; the domain table and
    // the lookup queue stay empty.
    EXPECT_EQ(doc.finderData().GetSize(), 5);
    EXPECT_TRUE(domains().isEmpty());
    EXPECT_TRUE(lookups.queued.isEmpty());
}

} // namespace
