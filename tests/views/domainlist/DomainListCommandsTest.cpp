/*
 * Checks the list commands on three levels. The first tests call the text functions directly with
 * plain strings: rows for copying and export, XML, find patterns, the delete question and the
 * double-click address. The next group runs commands on a bare view, and the last group sends them
 * through the main frame with its dialogs and progress. Fakes stand in for clipboard, file
 * dialogs, prompts and browser and record what reached them. Prompts and dialogs block the command
 * that opens them, so a test queues its answer first, then runs the command, then reads the
 * records.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "lookup/CompanyProfileStore.h"
#include "lookup/RegistrarAliases.h"
#include "uikit/CSingleRowEntryDlg.h"
#include "views/domainlist/CRegAliasDlg.h"
#include "uikit/CPersistentComboBox.h"
#include "views/domainlist/DomainRowsText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>

namespace {

// One input row with the exact text it must produce. The position of a string in cells is its
// column number, so a case can reorder, repeat or omit columns without a real table.
struct RowsTextCase
{
    const char* name;
    QStringList cells; // one row, one cell per column
    // Column numbers in output order. A number may repeat, and one without a cell, such as -1,
    // yields an empty field.
    QList<int> columns;
    QString separator;
    // Replaces a line break inside a cell. When empty, the break stays and the cell has to be
    // quoted instead.
    QString linefeeds;
    QString expected;
};

// Rows end in CR LF, and a cell is quoted when it is empty or holds a comma or a line break. The
// comma counts even with a tab as separator. An existing but empty cell gives a pair of quotes,
// while a missing column gives nothing between its separators, so columns {0, -1, 0} become
// "a.example,,a.example".
TEST(DomainRowsTextTest, RowsAreQuotedSeparatedAndCleanedOfLineFeeds)
{
    // A CR LF pair counts as one break: "a\r\nb" with " | " turns into "a | b", with a single
    // replacement.
    const RowsTextCase cases[] = {
        {"empty cell is a pair of quotes",
         {"a.example", ""},
         {0, 1},
         ",",
         "",
         "a.example,\"\"\r\n"},
        {"comma quoted also when tab separated",
         {"a.example", "x, y"},
         {0, 1},
         "\t",
         "",
         "a.example\t\"x, y\"\r\n"},
        {"line feeds replaced by the setting", {"a\r\nb"}, {0}, ",", " | ", "a | b\r\n"},
        {"lone line feed replaced too", {"a\nb"}, {0}, ",", "/", "a/b\r\n"},
        {"line feed kept (and quoted) without the setting", {"a\nb"}, {0}, ",", "", "\"a\nb\"\r\n"},
        {"a missing column adds only its separator",
         {"a.example"},
         {0, -1, 0},
         ",",
         "",
         "a.example,,a.example\r\n"},
    };
    for (const RowsTextCase& c : cases) {
        QString out;
        // {{0, 0}} is one range of rows with both ends included, so exactly one row is built and
        // returned as the count. The lambda reads with value(), which gives an empty string for a
        // column outside the list instead of failing.
        const int rows = BuildRowsText(out, c.columns, {{0, 0}}, c.separator, c.linefeeds,
                                       [&c](int, int column) { return c.cells.value(column); });
        EXPECT_EQ(rows, 1) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

// Ranges include both ends, so {0, 1} and {5, 9} make 2 + 5 = 7 rows. Progress is reported after a
// row is written, and a false answer ends the work across the ranges. The third row, number 5, is
// therefore already in the text when the stop takes effect.
TEST(DomainRowsTextTest, ProgressCanStopAfterARow)
{
    QString out;
    const int rows = BuildRowsText(
        out, {0}, {{0, 1}, {5, 9}}, QStringLiteral(","), QString(),
        [](int row, int) { return QString::number(row); },
        [](int done, int total) { return !(done == 3 && total == 7); });
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(out, QStringLiteral("0\r\n1\r\n5\r\n"));
}

// Markup characters become entities, while characters that XML 1.0 does not allow each become one
// space, so the text keeps its length there. Tab is allowed and stays.
TEST(DomainRowsTextTest, XmlTextIsEscapedAndForbiddenCharactersBecomeSpaces)
{
    // In the fourth pair the emoji is a valid surrogate pair and survives, the existing space
    // stays and U+FFFE turns into the second space. In the last pair a high surrogate without its
    // partner becomes a space.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Registrar: Smith & Co <x>"),
         QStringLiteral("Registrar: Smith &amp; Co &lt;x&gt;")},
        {QStringLiteral("A&B 1&1"), QStringLiteral("A&amp;B 1&amp;1")},
        {QStringLiteral("bell\x07tab\there"), QStringLiteral("bell tab\there")},
        {QString::fromUtf16(u"\U0001F600 \xFFFE"), QString::fromUtf16(u"\U0001F600  ")},
        {QString(QChar(0xD800)) + u'x', QStringLiteral(" x")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(EscapeXmlText(text), expected) << text.toStdString();
}

// Fixes the line layout of a record. Text starts on a line of its own after the opening tag, and
// its own final line feed is not doubled before the closing tag. Empty text keeps both tags on one
// line. A blank line follows each record, and the document adds one more line feed before its end
// tag.
TEST(DomainRowsTextTest, XmlDocumentLayout)
{
    const QString records =
        DomainXmlRecord(QStringLiteral("a&b.example"), QStringLiteral("rawwhois"),
                        QStringLiteral("Domain: x\n")) +
        DomainXmlRecord(QStringLiteral("c.example"), QStringLiteral("rawwhois"), QString());
    EXPECT_EQ(DomainXmlDocument(records),
              QStringLiteral("<?xml version=\"1.0\" ?>\n<domainset>\n\n"
                             "<record>\n<domain>a&amp;b.example</domain>\n"
                             "<rawwhois>\nDomain: x\n</rawwhois>\n</record>\n\n"
                             "<record>\n<domain>c.example</domain>\n"
                             "<rawwhois></rawwhois>\n</record>\n\n"
                             "\n</domainset>\n"));
}

// A leading star asks for the end of the first label, a trailing star for its beginning, and # for
// its length. The first label is the text before the first dot, so "*shop" finds
// "shop.other.example" but not "shopnet.example". Other text is searched for anywhere in the cell,
// ignoring case.
TEST(DomainRowsTextTest, FindPatterns)
{
    struct Case
    {
        const char* pattern;
        const char* cell;
        bool found;
    };
    // The length limits are strict: "#<3" takes "ab" with 2 characters but not "abc" with 3, and
    // "#>10" takes a label of 11. A # without a number after it, or a star alone, has no special
    // meaning and is looked for literally, so "*" finds "a*b.example" and not "ab.example".
    const Case cases[] = {
        {"*shop", "myshop.example", true},
        {"*shop", "shop.other.example", true},
        {"*shop", "shopnet.example", false},
        {"web*", "website.example", true},
        {"web*", "myweb.example", false},
        {"#5", "abcde.example", true},
        {"#5", "abcd.example", false},
        {"#<3", "ab.example", true},
        {"#<3", "abc.example", false},
        {"#>10", "abcdefghijk.example", true},
        {"#x", "a#x.example", true},
        {"#x", "ax.example", false},
        {"#<", "#<.example", true},
        {"*", "a*b.example", true},
        {"*", "ab.example", false},
        {"NEW", "brandnew.example", true},
        {"#5", "abcde", true}, // no dot: the whole text is the first label
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesFindPattern(ParseFindPattern(QString::fromUtf8(c.pattern)),
                                     QString::fromUtf8(c.cell)),
                  c.found)
            << c.pattern << " / " << c.cell;
}

// The start row is tried last rather than skipped, so a list whose single match is already
// selected still reports a match. -1 as the start means no selection and begins at row 0. -1 as
// the result means no match, which is also the answer for an empty list.
TEST(DomainRowsTextTest, FindStartsAfterTheSelectionAndWrapsAround)
{
    QStringList cells;
    // Each name contains "n", so the row returned for that pattern is simply the first one tried
    // and reveals where the search began.
    for (int i = 0; i < 12; ++i)
        cells << QStringLiteral("n%1.example").arg(i);
    const auto cell = [&cells](int row) { return cells[row]; };
    const FindPattern pattern = ParseFindPattern(QStringLiteral("n"));
    // With row 7 selected the search tries 8 to the end, then 0 to 7.
    EXPECT_EQ(FindNextMatchingRow(pattern, 12, 7, cell), 8);
    EXPECT_EQ(FindNextMatchingRow(pattern, 12, 11, cell), 0);
    EXPECT_EQ(FindNextMatchingRow(pattern, 12, -1, cell), 0);
    // The dot in "n7." lies behind the first label, so a match shows that a plain word is compared
    // with the whole cell. From row 7 the search runs through 8 to 11 and 0 to 6 before it comes
    // back to 7.
    const FindPattern only7 = ParseFindPattern(QStringLiteral("n7."));
    EXPECT_EQ(FindNextMatchingRow(only7, 12, 7, cell), 7);
    EXPECT_EQ(FindNextMatchingRow(ParseFindPattern(QStringLiteral("zz")), 12, 3, cell), -1);
    EXPECT_EQ(FindNextMatchingRow(pattern, 0, -1, cell), -1);
}

// One or two names are spelled out. From three on, the first is named and the rest are counted: 3
// names give "and 2 other domains".
TEST(DomainRowsTextTest, DeleteQuestionNamesOneTwoOrTheFirstAndACount)
{
    EXPECT_EQ(DeleteDomainsQuestion({QStringLiteral("a.example")}),
              QStringLiteral("Delete 'a.example' from the list?"));
    EXPECT_EQ(DeleteDomainsQuestion({QStringLiteral("a.example"), QStringLiteral("b.example")}),
              QStringLiteral("Delete 'a.example' and 'b.example' from the list?"));
    EXPECT_EQ(DeleteDomainsQuestion({QStringLiteral("a.example"), QStringLiteral("b.example"),
                                     QStringLiteral("c.example")}),
              QStringLiteral("Delete 'a.example' and 2 other domains from the list?"));
}

TEST(DomainRowsTextTest, CustomDoubleClickUrl)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "http://www.a.example"},
        {"https://lookup.example/?q={d}&x=1", "https://lookup.example/?q=a.example&x=1"},
        {"https://{D}/", "https://a.example/"},
        {"file:///etc/{D}", ""},
        {"javascript:alert('{D}')", ""},
        {"{D}", ""},
        {"http://bad host/{D}", ""},
    };
    for (const auto& [templ, expected] : cases) {
        const QUrl url =
            CustomDoubleClickUrl(QString::fromUtf8(templ), QStringLiteral("a.example"));
        EXPECT_EQ(url.toString(), QString::fromUtf8(expected)) << templ;
    }
}

// Runs the commands on a view without a main frame. Tests call the view's methods or OnCommand()
// directly, so enabling and routing by the frame play no part here.
class DomainListCommandsTest : public DomainListFixture
{
protected:
    // The rows are in the document before the view is made. Tests depend on these five rows and
    // their order: the CSV test expects a and b as rows 1 and 2, and the find test needs myshop to
    // be last so that a search wraps.
    void SetUp() override
    {
        AddDomains(doc, {QStringLiteral("a.example"), QStringLiteral("b.example"),
                         QStringLiteral("c.example"), QStringLiteral("d.example"),
                         QStringLiteral("myshop.example")});
        makeView();
    }
    // Replaces the selection. Names are turned into rows at the time of the call, so callers need
    // not know where a domain stands after a sort or a deletion.
    void select(const QStringList& domains)
    {
        view->selectionModel()->clearSelection();
        for (const QString& domain : domains)
            view->selectionModel()->select(view->listModel().index(rowOf(domain), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList selectedNames()
    {
        QStringList names;
        view->GetSelectedDomains(names);
        return names;
    }
    /// The file's text after its UTF-16LE byte order mark; "BOM?" without one.
    static QString readUtf16(const QString& path)
    {
        QFile file(path);
        // Failures come back as text rather than as a test abort, so the comparison in the calling
        // test fails and prints the reason.
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("unreadable");
        const QByteArray bytes = file.readAll();
        if (!bytes.startsWith("\xFF\xFE"))
            return QStringLiteral("BOM?");
        // Skips the two bytes of the mark and halves the rest, because fromUtf16() counts 16-bit
        // units, not bytes. The cast reads the units in the byte order of the machine, which has
        // to be little-endian to fit the file.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    // Created anew for each test and removed with its files afterwards, so an export cannot meet a
    // file left by another test.
    QTemporaryDir dir;
};

// Command 32862 copies one name per line; 1498 copies the rows with the columns the view shows,
// separated by tabs.
TEST_F(DomainListCommandsTest, CopiesTheNamesAndTheShownColumns)
{
    select({QStringLiteral("b.example"), QStringLiteral("d.example")});
    ASSERT_TRUE(view->OnCommand(32862));
    EXPECT_EQ(fakes.clipboard.content, QStringLiteral("b.example\r\nd.example\r\n"));
    ASSERT_TRUE(view->OnCommand(1498));
    const QStringList lines = fakes.clipboard.content.split(QStringLiteral("\r\n"));
    // Two rows make three parts, because the CR LF after the last row leaves an empty string at
    // the end of the split.
    ASSERT_EQ(lines.size(), 3);
    // Tabs stand between columns, so a row has one fewer than the view has columns. This also
    // fails if a cell text brings in a tab of its own.
    EXPECT_EQ(lines[0].count(u'\t'), view->GetColumnCount() - 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("b.example")));
}

// The column list given to the export is written unchanged as the first line, and "#" stands for
// the row number, counted from 1. Nothing is selected here, yet the whole list is written.
TEST_F(DomainListCommandsTest, CsvExportHasTheSpecLineAndLineFeeds)
{
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    fakes.fileDialogs.answers.push_back(path);
    view->ExportRowsToCsv(QStringLiteral("#,Domain"), true);
    const QString text = readUtf16(path);
    EXPECT_TRUE(text.startsWith(QStringLiteral("#,Domain\r\n1,a.example\r\n2,b.example\r\n")))
        << text.toStdString();
    // One line for the columns plus five domains, each closed by CR LF, the last one included.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 6);
}

// The document text is built with bare line feeds, as the layout test above shows, while the file
// holds CR LF. The conversion therefore happens on the way to the file. The return value counts
// the records written: one selected domain, so 1.
TEST_F(DomainListCommandsTest, RawWhoisExportIsUtf16WithCrLf)
{
    const QString path = dir.filePath(QStringLiteral("whois.xml"));
    fakes.fileDialogs.answers.push_back(path);
    select({QStringLiteral("c.example")});
    EXPECT_EQ(view->ExportRawWhoisXml(false), 1);
    EXPECT_EQ(fakes.fileDialogs.captions.value(0), QStringLiteral("Save raw whois data to"));
    EXPECT_EQ(readUtf16(path),
              QStringLiteral("<?xml version=\"1.0\" ?>\r\n<domainset>\r\n\r\n<record>\r\n"
                             "<domain>c.example</domain>\r\n<rawwhois></rawwhois>\r\n"
                             "</record>\r\n\r\n\r\n</domainset>\r\n"));
}

// The number returned is the number of domains removed, so a refused prompt gives 0 and leaves the
// five rows alone. The selection survives the refusal, which is why the second call can delete the
// same three without selecting again.
TEST_F(DomainListCommandsTest, DeleteAsksAndNoDeletesNothing)
{
    select({QStringLiteral("a.example"), QStringLiteral("b.example"), QStringLiteral("c.example")});
    fakes.prompter.answers = {MessageAnswer::No};
    EXPECT_EQ(view->DeleteSelectedDomains(), 0);
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text,
              QStringLiteral("Delete 'a.example' and 2 other domains from the list?"));
    EXPECT_EQ(view->GetItemCount(), 5);

    fakes.prompter.answers = {MessageAnswer::Yes};
    EXPECT_EQ(view->DeleteSelectedDomains(), 3);
    EXPECT_EQ(view->GetItemCount(), 2);
    // rowOf() gives -1 for a domain that is no longer listed.
    EXPECT_EQ(rowOf(QStringLiteral("b.example")), -1);
    EXPECT_GE(rowOf(QStringLiteral("d.example")), 0);
    EXPECT_TRUE(doc.IsModified());
}

// The steps build on each other, since each search starts after the row the previous one selected.
// Reordering them changes the expected names.
TEST_F(DomainListCommandsTest, FindSelectsTheNextMatch)
{
    const int domain = view->FindColumn(Col::Domain);
    ASSERT_TRUE(view->FindAndSelect(domain, QStringLiteral("*shop")));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("myshop.example")});
    // The search starts behind myshop, the last row, and wraps around to b. The capitals in the
    // pattern make no difference.
    ASSERT_TRUE(view->FindAndSelect(domain, QStringLiteral("B.EXAMPLE")));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("b.example")});
    // From b, "example" goes on to c; from the last row it wraps to a.
    ASSERT_TRUE(view->FindAndSelect(domain, QStringLiteral("example")));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("c.example")});
    select({QStringLiteral("myshop.example")});
    ASSERT_TRUE(view->FindAndSelect(domain, QStringLiteral("example")));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("a.example")});
    // A search without a match returns false and leaves the old selection in place, so the next
    // search would still continue from a.
    EXPECT_FALSE(view->FindAndSelect(domain, QStringLiteral("nothing")));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("a.example")});
}

TEST_F(DomainListCommandsTest, DoubleClickOpensOnlyASafeAddress)
{
    select({QStringLiteral("b.example")});
    // Command 32936 does the work of the double click. No template has been set yet, so the
    // default address is used.
    view->OnCommand(32936);
    ASSERT_EQ(fakes.urlOpener.opened.size(), 1u);
    EXPECT_EQ(fakes.urlOpener.opened[0].toString(), QStringLiteral("http://www.b.example"));

    // The view is not rebuilt after this write, so the command has to read the template each time
    // it runs. The scheme is not http or https, hence nothing more is opened, the count stays at 1
    // and the user gets a message.
    settings().writeString(QStringLiteral("Settings"), QStringLiteral("Custom Double Click URL"),
                           QStringLiteral("x-shell:run {d}"));
    view->OnCommand(32936);
    EXPECT_EQ(fakes.urlOpener.opened.size(), 1u);
    ASSERT_EQ(fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(fakes.prompter.messages[0].text, QStringLiteral("Unable to open URL"));
}

// Follows an alias from the dialog into the store and back to the list. The cell keeps the long
// registrar name as its value; the alias comes in when the display text is produced.
TEST_F(DomainListCommandsTest, RegistrarAliasIsStoredAndShown)
{
    // The document asks through this function whenever it needs an alias, and the function goes to
    // the current store at that moment. An alias saved by the dialog later on is thus found
    // without installing anything again.
    doc.setRegistrarAlias(
        [](const QString& name) { return RegistrarAliases::current().GetRegistrarAlias(name); });
    const int row = doc.domainData().FindRowByString(Col::Domain, QStringLiteral("a.example"));
    // Only this row gets a registrar, which makes the command available for a and unavailable for
    // b.
    doc.domainData().SetValue(row, Col::Registrar,
                              OleVariant::fromString(QStringLiteral("Long Registrar Name LLC")));
    select({QStringLiteral("b.example")});
    EXPECT_FALSE(view->IsCommandEnabled(32838).value());
    select({QStringLiteral("a.example")});
    ASSERT_TRUE(view->IsCommandEnabled(32838).value());

    // OnCommand() below does not return while the modal dialog is open, so the answer is scheduled
    // beforehand and runs in the dialog's own event loop. A failed ASSERT inside leaves the
    // lambda, not the test.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CRegAliasDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->shownRegistrar(), QStringLiteral("Long Registrar Name LLC"));
        // No alias exists yet, so the box offers the full name as the starting text.
        EXPECT_EQ(dialog->aliasBox().currentText(), QStringLiteral("Long Registrar Name LLC"));
        // The box opens with its text selected, so typing replaces it.
        const QWidget* focus = dialog->focusWidget();
        // Depending on the focus proxy, Qt reports either the combo box or the line edit inside
        // it, and both are accepted.
        EXPECT_TRUE(focus == &dialog->aliasBox() || dialog->aliasBox().isAncestorOf(focus));
        QTest::keyClicks(dialog->aliasBox().lineEdit(), QStringLiteral("LRN"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    view->OnCommand(32838);
    EXPECT_EQ(
        RegistrarAliases::current().GetRegistrarAlias(QStringLiteral("Long Registrar Name LLC")),
        QStringLiteral("LRN"));
    QString shown;
    doc.GetCellDisplayText(rowOf(QStringLiteral("a.example")), Col::Registrar, shown);
    EXPECT_EQ(shown, QStringLiteral("LRN"));
}

// Runs the list inside the main frame, so commands pass through the frame's actions and dialogs
// really open. The tests fill the document themselves.
class DomainListFrameTest : public MainFrameFixture
{
protected:
    CDomainListView& list() { return *frame->domainListView(); }
    QStringList selectedNames()
    {
        QStringList names;
        list().GetSelectedDomains(names);
        return names;
    }
    // Runs one complete Find dialog. The handler must be registered before trigger(), which blocks
    // until the dialog has closed. The text is set directly on the combo box and replaces what was
    // there, so this helper says nothing about focus or keyboard input; the test with typed words
    // covers that.
    void find(const QString& pattern)
    {
        AnswerNextModal<CSingleRowEntryDlg>([pattern](CSingleRowEntryDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Find Text"));
            EXPECT_EQ(dialog.promptText(),
                      QStringLiteral("Examples: new, *shop, web*, #5, #<7, #>10"));
            dialog.combo()->setEditText(pattern);
            dialog.OnOK();
        });
        trigger(57636);
    }
};

TEST_F(DomainListFrameTest, FindCommandSelectsTheMatchAndRemembersThePattern)
{
    AddDomains(doc(), {QStringLiteral("alpha.com"), QStringLiteral("webshop.com"),
                       QStringLiteral("website.com")});
    // Refreshes the actions after the rows were added straight to the document; otherwise the
    // check on the next line could see the state of an empty list.
    commands().updateAll();
    ASSERT_TRUE(commands().action(57636)->isEnabled());
    find(QStringLiteral("web*"));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("webshop.com")});
    // The same pattern again moves on from webshop.com to website.com, because the search starts
    // behind the selection.
    find(QStringLiteral("web*"));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("website.com")});
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find")),
              QStringLiteral("web*"));
    EXPECT_TRUE(ui.prompter.messages.empty());

    // No match: the selection stays and the user is told.
    find(QStringLiteral("*shop.org"));
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("website.com")});
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].text,
              QStringLiteral("No domain in the list matches \"*shop.org\"."));
}

// The Find command and the "Containing Word" group share the setting "Last Find". Finding a new
// word therefore also changes the filter, and the command has to work while the list shows no
// rows.
TEST_F(DomainListFrameTest, FindTakesANewWordWhileTheWordFilterShowsNothing)
{
    AddDomains(doc(), {QStringLiteral("alpha.com"), QStringLiteral("webshop.com")});
    // Neither domain contains this word, so the group chosen next filters out both rows while the
    // document still holds them.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find"),
                       QStringLiteral("zzzz"));
    doc().SelectDomainGroup(QStringLiteral("Containing Word"));
    ASSERT_EQ(list().GetItemCount(), 0);
    find(QStringLiteral("shop"));
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find")),
              QStringLiteral("shop"));
    // The filter has run again with the new word: webshop.com passes and alpha.com stays hidden.
    ASSERT_EQ(list().GetItemCount(), 1);
    EXPECT_EQ(list().GetCellText(0, list().FindColumn(Col::Domain)), QStringLiteral("webshop.com"));
}

// The Delete key and command 32780 must end in the same question and the same deletion.
TEST_F(DomainListFrameTest, DeleteKeyAndMenuDeleteTheSelection)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("c.com")});
    list().SelectOnly(1);
    commands().updateAll();
    EXPECT_TRUE(commands().action(32780)->isEnabled());
    ui.prompter.answers = {MessageAnswer::Yes};
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&list(), &press);
    // Gives queued events a turn, so that a command the key press may have queued has run before
    // the checks.
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].text, QStringLiteral("Delete 'b.com' from the list?"));
    EXPECT_EQ(list().GetItemCount(), 2);

    list().SelectAll();
    ui.prompter.answers = {MessageAnswer::Yes};
    trigger(32780);
    // Messages pile up over the test, so the latest one is at the back. Two domains remain after
    // the first deletion, which selects the wording with two names.
    EXPECT_EQ(ui.prompter.messages.back().text,
              QStringLiteral("Delete 'a.com' and 'c.com' from the list?"));
    EXPECT_EQ(list().GetItemCount(), 0);
}

TEST_F(DomainListFrameTest, FindTypedOverTheLastWordSearchesOnlyTheNewOne)
{
    AddDomains(doc(), {QStringLiteral("alpha.com"), QStringLiteral("flux.com"),
                       QStringLiteral("zzzz.net")});
    commands().updateAll();
    // The second round matters: the dialog then opens after "zzzz" was stored, and the typed
    // "flux" must replace that text. Were the keys added to it, the stored word would differ from
    // the typed one.
    for (const QString& typed : {QStringLiteral("zzzz"), QStringLiteral("flux")}) {
        AnswerNextModal<CSingleRowEntryDlg>([typed](CSingleRowEntryDlg& dialog) {
            // The keys go where the user's typing goes.
            QWidget* focus = dialog.focusWidget();
            if (!focus || !dialog.combo()->isAncestorOf(focus)) {
                // Records the failure and closes the dialog instead of using ASSERT. Leaving the
                // handler with the dialog still open would keep trigger() from returning.
                ADD_FAILURE() << "the box does not have the focus";
                dialog.reject();
                return;
            }
            QTest::keyClicks(focus, typed);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        trigger(57636);
        EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Last Find")), typed);
    }
    EXPECT_EQ(selectedNames(), QStringList{QStringLiteral("flux.com")});
    EXPECT_TRUE(ui.prompter.messages.empty());
}

// Write-protected rows are skipped and counted for the message; the return value counts only the
// rows parsed again. With both rows selected and b.com protected that is 1, and the message speaks
// of 1 of 2.
TEST_F(DomainListFrameTest, ReparseSkipsWriteProtectedRows)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    CDomainManagerData& table = doc().domainData();
    table.SetValue(table.FindRowByString(Col::Domain, QStringLiteral("b.com")), Col::WriteProtect,
                   OleVariant::fromByte(1));
    // Setting up the rows may have marked the document as changed. Clearing the flag makes sure
    // that the later check sees the change made by the parsing.
    doc().SetModifiedFlag(false);
    list().SelectAll();
    EXPECT_EQ(list().ReparseSelectedWhois(1), 1);
    EXPECT_TRUE(doc().IsModified());
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].text,
              QStringLiteral("1 of the 2 selected domains are write-protected and were not "
                             "parsed again."));
    ui.prompter.messages.clear();
    // Row 0 is a.com, which is not protected, so the command finishes without a message.
    list().SelectOnly(0);
    EXPECT_EQ(list().ReparseSelectedWhois(2), 1);
    EXPECT_TRUE(ui.prompter.messages.empty());
}

// The gaps split the selection into three separate ranges. A cancel has to end the walk over the
// ranges too, not just the current one; if each range merely stopped early, every block would add
// a row and the count would be 3 instead of 1.
TEST_F(DomainListFrameTest, CancelOverASelectionWithGapsStopsTheWholeCommand)
{
    QStringList names;
    // Three digits with leading zeros keep the order of the names equal to the order of the
    // numbers.
    for (int i = 0; i < 180; ++i)
        names << QStringLiteral("n%1.example").arg(i, 3, 10, QLatin1Char('0'));
    AddDomains(doc(), names);
    QTemporaryDir dir;
    // Selects rows 0 to 49, 60 to 109 and 120 to 169, 50 each, and returns the resulting count of
    // 150. It runs again before each case so that both start from the same selection.
    const auto selectThreeBlocks = [this] {
        list().selectionModel()->clearSelection();
        for (const auto& [first, last] : {std::pair{0, 49}, {60, 109}, {120, 169}})
            list().selectionModel()->select(QItemSelection(list().listModel().index(first, 0),
                                                           list().listModel().index(last, 0)),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        return list().GetSelectedCount();
    };
    struct Case
    {
        const char* name;
        // Returns how many rows were really handled. The re-parse reports this itself; for the
        // export it is counted in the file, so the written result is checked as well.
        std::function<int()> rowsWritten;
    };
    const Case cases[] = {
        {"re-parse", [this] { return list().ReparseSelectedWhois(1); }},
        {"raw whois export",
         [this, &dir] {
             const QString path = dir.filePath(QStringLiteral("whois.xml"));
             ui.fileDialogs.answers.push_back(path);
             list().ExportRawWhoisXml(false);
             QFile file(path);
             // -1 differs from a file without records, so the failure output tells the two apart.
             if (!file.open(QIODevice::ReadOnly))
                 return -1;
             const QByteArray bytes = file.readAll();
             // The byte order mark need not be removed here, because the text is only searched for
             // "<record>".
             const QString text = QString::fromUtf16(
                 reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
             return int(text.count(QStringLiteral("<record>")));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(selectThreeBlocks(), 150);
        ui.progress.cancelAtPercent = 0; // the first row asks to cancel
        EXPECT_EQ(c.rowsWritten(), 1) << c.name;
    }
}

// A progress window still open would lie over the prompt or file dialog that follows. The fakes
// note whether progress was open when they were called, and the test expects a single start, a
// matching finish and a closed progress at that point.
TEST_F(DomainListFrameTest, LongPassesCloseTheirProgressBeforeTellingTheResult)
{
    QStringList names;
    for (int i = 0; i < 150; ++i)
        names << QStringLiteral("n%1.example").arg(i, 3, 10, QLatin1Char('0'));
    AddDomains(doc(), names);
    CDomainManagerData& table = doc().domainData();
    // n000 is the first row on purpose: the cancelled parse visits just that row and has to report
    // it as protected. The protection stays for the other cases, where it gives the 3 of 150.
    for (const char* name : {"n000.example", "n010.example", "n140.example"})
        table.SetValue(table.FindRowByString(Col::Domain, QString::fromUtf8(name)),
                       Col::WriteProtect, OleVariant::fromByte(1));
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        int command;
        bool cancelAtFirstRow;
        QString told; // empty: the result is a file dialog
    };
    // The cancelled parse stops after 1 of 150 rows, which leaves 149 unvisited. Its message has a
    // second paragraph because the one visited row is protected. The exports say nothing, even
    // when cancelled, and go on to the file dialog.
    const Case cases[] = {
        {"registry re-parse", 32953, false,
         QStringLiteral("3 of the 150 selected domains are write-protected and were not parsed "
                        "again.")},
        {"registrar re-parse, cancelled", 32954, true,
         QStringLiteral("Parsing was cancelled after 1 of the 150 selected domains. The other 149 "
                        "were not parsed again.\n\n1 of the 1 domains visited is write-protected "
                        "and was not parsed again.")},
        {"raw whois export", 32909, false, QString()},
        {"raw whois export, cancelled", 32909, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one frame, so the selection, the records of the fakes and the counters
        // are reset before each one.
        list().SelectAll();
        ui.prompter.messages.clear();
        ui.fileDialogs.progressOpen.clear();
        // The name typed without its extension.
        ui.fileDialogs.answers = {dir.filePath(QStringLiteral("whois"))};
        // Removes the file of the previous case. Otherwise the check that it exists could pass
        // without a new export.
        QFile::remove(dir.filePath(QStringLiteral("whois.xml")));
        ui.progress.starts = ui.progress.finishes = 0;
        // 0 cancels at the first report; -1 is never reached and lets the pass run to its end.
        ui.progress.cancelAtPercent = c.cancelAtFirstRow ? 0 : -1;
        ASSERT_TRUE(list().IsCommandEnabled(c.command).value());
        ASSERT_TRUE(list().OnCommand(c.command));
        EXPECT_EQ(ui.progress.starts, 1);
        EXPECT_EQ(ui.progress.finishes, ui.progress.starts);
        if (c.told.isEmpty()) {
            EXPECT_TRUE(ui.prompter.messages.empty());
            ASSERT_EQ(ui.fileDialogs.progressOpen.size(), 1u);
            // The entry belongs to the moment the file dialog was asked, so the rows are collected
            // first and the file name is requested after the progress has closed.
            EXPECT_FALSE(ui.fileDialogs.progressOpen[0]);
            EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("whois.xml"))));
        } else {
            ASSERT_EQ(ui.prompter.messages.size(), 1u);
            EXPECT_EQ(ui.prompter.messages[0].text, c.told);
            EXPECT_FALSE(ui.prompter.messages[0].progressOpen);
        }
    }
}

TEST_F(DomainListFrameTest, ContextMenuEnablesTheListCommandsBySelection)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    // Loads menu 145 anew on each call, so the result reflects the selection at that time, and
    // collects the command numbers of its enabled entries.
    const auto enabledIds = [this] {
        std::set<int> ids;
        const std::unique_ptr<QMenu> menu = frame->LoadMenuResource(145);
        // A std::function, because the lambda has to call itself for submenus. An entry that opens
        // a submenu is not counted itself, only what lies inside it.
        std::function<void(const QMenu&)> walk = [&](const QMenu& m) {
            for (const QAction* action : m.actions()) {
                if (action->menu())
                    walk(*action->menu());
                else if (action->isEnabled())
                    ids.insert(action->data().toInt());
            }
        };
        walk(*menu);
        return ids;
    };
    // These commands work on selected rows and must be disabled without a selection. The numbers
    // in the second loop stay available as long as the list has rows.
    const int selectionIds[] = {32862, 1498, 2163, 32922, 32909, 32953, 32954, 32780};
    std::set<int> ids = enabledIds();
    for (const int id : selectionIds)
        EXPECT_FALSE(ids.contains(id)) << id;
    for (const int id : {32863, 1499, 2159, 32923, 32910, 32826})
        EXPECT_TRUE(ids.contains(id)) << id;
    list().SelectOnly(0);
    ids = enabledIds();
    for (const int id : selectionIds)
        EXPECT_TRUE(ids.contains(id)) << id;
}

} // namespace
