/*
 * Checks the way from list rows to text, and from there to the clipboard or a CSV file. The
 * ListRowsText tests feed plain string tables to the text functions, without any widget. The
 * others drive a list view or a list control and read the result from fakes for the clipboard,
 * progress, file dialog and messages. The two widgets differ: the view quotes fields that need it,
 * the list control writes them bare, and their return values and handling of a spec without
 * columns differ too.
 */
#include "ListTestSupport.h"

#include "uikit/list/ListCommandIds.h"
#include "uikit/list/ListRowsText.h"

#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QStringList>;

QString cellOf(const Rows& rows, int row, int column)
{
    // value() gives an empty string for a column outside the row, -1 included, which is what the
    // missing-column case relies on. The row index is not checked and must be valid.
    return rows[size_t(row)].value(column);
}

QString rowsText(const Rows& rows, const QList<int>& columns, bool quote)
{
    QString out;
    // Row ranges include both ends, hence the size less one.
    AppendRowsText(out, columns, {{0, int(rows.size()) - 1}}, quote,
                   [&rows](int row, int column) { return cellOf(rows, row, column); });
    return out;
}

void selectRows(QAbstractItemView& view, const QList<int>& rows)
{
    // Select only adds to the selection, so without this a second call would keep the rows of the
    // first.
    view.selectionModel()->clearSelection();
    for (int row : rows)
        view.selectionModel()->select(view.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

/// A view with the columns Domain and Registrar.
struct CopyFixture
{
    explicit CopyFixture(const Rows& rows)
    {
        view.OnCreate();
        view.ApplyColumnLayout(s("Domain:w150,Registrar:w120"));
        view.setRows(rows);
    }
    // The order of these members matters: the profile, the fakes and the frame are built before
    // the view and destroyed after it, so they are in place for the view's whole life.
    TempProfile profile;
    ScopedUiFakes fakes;
    FakeListFrame frame;
    TableListView view;
};

} // namespace

TEST(ListRowsText, WritesTheCellsOfEveryRowAsTheListShowsThem)
{
    struct Case
    {
        const char* name;
        Rows rows;
        QList<int> columns;
        bool quote;
        const char* text;
    };
    // Even with quoting on, a plain field such as x.com stays bare. A field is wrapped when it is
    // empty or holds a comma, quote or line break, and inner quotes are doubled first: the "best"
    // becomes "the ""best""". Each row ends in \r\n, the last one too.
    const Case cases[] = {
        {"one column is never quoted", {{s("a,b")}, {s("say \"hi\"")}}, {0}, false,
         "a,b\r\nsay \"hi\"\r\n"},
        {"an empty field is two quotes", {{s("x.com"), QString()}}, {0, 1}, true,
         "x.com,\"\"\r\n"},
        {"quotes are doubled", {{s("x.com"), s("the \"best\"")}}, {0, 1}, true,
         "x.com,\"the \"\"best\"\"\"\r\n"},
        {"separators and line breaks are quoted", {{s("a,b"), s("l1\r\nl2")}}, {0, 1}, true,
         "\"a,b\",\"l1\r\nl2\"\r\n"},
        {"a column the list lacks gives an empty field", {{s("x.com")}}, {0, -1}, true,
         "x.com,\"\"\r\n"},
        {"a list control's fields stay bare", {{s("x.com"), QString()}, {s("a,b"), s("q\"")}},
         {0, 1}, false, "x.com,\r\na,b,q\"\r\n"},
        {"the columns come in spec order", {{s("x.com"), s("Reg")}}, {1, 0}, true,
         "Reg,x.com\r\n"},
        {"no column gives empty lines", {{s("x.com")}, {s("y.com")}}, {}, false, "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowsText(c.rows, c.columns, c.quote), s(c.text));
    }
}

TEST(ListRowsText, StopsAfterTheRowThatCancelled)
{
    Rows rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({QString::number(i)});
    QString out;
    std::vector<int> seen;
    const int done = AppendRowsText(
        out, {0}, {{0, 999}}, false, [&rows](int r, int c) { return cellOf(rows, r, c); },
        [&seen](int d, int total) {
            seen.push_back(total);
            // Turns false once 50 rows are done. The row just finished is kept, so the output
            // holds rows 0 to 49 and the count returned is 50.
            return d < 50;
        });
    EXPECT_EQ(done, 50);
    EXPECT_EQ(out.count(QStringLiteral("\r\n")), 50);
    EXPECT_TRUE(out.endsWith(QStringLiteral("49\r\n")));
    // The callback gets the size of the whole range as its total, not the number of rows written
    // so far.
    EXPECT_EQ(seen.front(), 1000);
}

TEST(ListRowsText, CsvFileHasTheSpecAndLineFeedsOnly)
{
    // Line breaks inside a quoted field are reduced to \n just like those between rows, so the
    // file has a single kind of line end.
    EXPECT_EQ(CsvFileText(s("Domain,Registrar"), s("a.com,\"x\r\ny\"\r\nb.com,Reg\r\n")),
              s("Domain,Registrar\na.com,\"x\ny\"\nb.com,Reg\n"));
}

TEST(CXTListViewExCopy, CopiesAllOrSelectedRowsInRowOrder)
{
    CopyFixture f({{s("a.com"), s("Reg, Inc.")}, {s("b.com"), QString()}, {s("c.com"), s("R")}});
    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::CopyAllRows)));
    EXPECT_EQ(f.fakes.clipboard.content,
              s("a.com,\"Reg, Inc.\"\r\nb.com,\"\"\r\nc.com,R\r\n"));

    // Selected in the order 2, 0 to show that the text follows the rows of the list and not the
    // order of selection.
    selectRows(f.view, {2, 0});
    EXPECT_EQ(f.view.CopySelectedRows(s("Domain")), 2);
    EXPECT_EQ(f.fakes.clipboard.content, s("a.com\r\nc.com\r\n"));

    // A spec naming no column writes nothing and leaves the clipboard alone.
    EXPECT_EQ(f.view.CopyAllRows(s(",;")), 0);
    EXPECT_EQ(f.fakes.clipboard.content, s("a.com\r\nc.com\r\n"));
    // Three rows are far below the number from which a copy shows progress.
    EXPECT_TRUE(f.fakes.progress.percents.empty());
}

TEST(CXTListViewExCopy, ShowsProgressFrom101RowsAndKeepsTheRowsDoneBeforeCancel)
{
    {
        // 100 rows is the largest copy that shows no progress; the next block adds one row to
        // cross the limit.
        CopyFixture f(numberedRows(100));
        EXPECT_EQ(f.view.CopyAllRows(s("Domain")), 100);
        EXPECT_EQ(f.fakes.progress.starts, 0);
    }
    {
        CopyFixture f(numberedRows(101));
        EXPECT_EQ(f.view.CopyAllRows(s("Domain")), 101);
        EXPECT_EQ(f.fakes.progress.starts, 1);
        EXPECT_EQ(f.fakes.progress.finishes, 1);
        EXPECT_EQ(f.fakes.clipboard.content.count(QStringLiteral("\r\n")), 101);
    }
    {
        // The first row is always reported, so a cancel takes effect at once.
        CopyFixture f(numberedRows(1000));
        f.fakes.progress.cancelAtPercent = 0;
        // The return value is the number of rows to copy, not the number written: 1000 here,
        // although only the first row reached the clipboard.
        EXPECT_EQ(f.view.CopyAllRows(s("Domain")), 1000);
        EXPECT_EQ(f.fakes.clipboard.content, s("d0.example\r\n"));
        // A cancelled copy must close its progress display too, and just once.
        EXPECT_EQ(f.fakes.progress.finishes, 1);
    }
}

TEST(CXTListViewExCopy, CopiesTheColumnsChosenInTheDialog)
{
    CopyFixture f({{s("a.com"), s("R1")}, {s("b.com"), s("R2")}});
    // Registrar comes first although the view shows Domain first, so the copied text reveals whose
    // order was used. The widths in the answer have no effect on the text.
    f.frame.columnAnswers = {s("Registrar:w90,Domain:w150")};
    // Without a catalogue there is nothing to choose from.
    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::SelectColumnsAllRows)));
    EXPECT_TRUE(f.frame.columnDialogs.isEmpty());
    EXPECT_TRUE(f.fakes.clipboard.content.isEmpty());

    // With a catalogue set, the same command now opens the dialog and uses the answer queued
    // above.
    f.view.SetAvailableColumns(s("Domain:w150,Registrar:w90"));
    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::SelectColumnsAllRows)));
    EXPECT_EQ(f.fakes.clipboard.content, s("R1,a.com\r\nR2,b.com\r\n"));
    // The dialog asks for the columns of a copy, not for the list's set-up.
    EXPECT_EQ(f.frame.columnDialogCopyModes, std::vector<bool>{true});
}

TEST(CXTListViewExCopy, ExportsCsvAsUtf16WithTheHeadingLine)
{
    CopyFixture f({{s("a.com"), s("Reg \"A\"")}, {s("b.com"), s("line1\nline2")}});
    const QString path = f.profile.filePath(QStringLiteral("rows.csv"));
    f.fakes.fileDialogs.answers = {path};
    EXPECT_TRUE(f.view.OnCommand(int(ListViewCommand::ExportAllToCsv)));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // FF FE is the byte order mark of little-endian UTF-16.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // Skips the two bytes of the mark and counts in 16-bit units, hence the halved size. Without
    // its mark the text is read in the byte order of the host.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2),
                                            (bytes.size() - 2) / 2);
    // Every line break in the file is \r\n, including the one in the second cell, which was a bare
    // \n in the list.
    EXPECT_EQ(text, s("Domain,Registrar\r\na.com,\"Reg \"\"A\"\"\"\r\n"
                      "b.com,\"line1\r\nline2\"\r\n"));
    EXPECT_TRUE(f.fakes.prompter.messages.empty());
}

TEST(CXTListViewExCopy, ExportTellsWhenTheFileCannotBeWritten)
{
    CopyFixture f({{s("a.com"), s("R")}});
    selectRows(f.view, {0});
    const QString path = f.profile.filePath(QStringLiteral("missing/folder/rows.csv"));
    f.fakes.fileDialogs.answers = {path};
    // The folder does not exist, so nothing can be saved, yet the result is still 1: it counts the
    // rows to export, not the success of the write.
    EXPECT_EQ(f.view.ExportRowsToCsv(s("Domain,Registrar"), false), 1);
    ASSERT_EQ(f.fakes.prompter.messages.size(), 1u);
    EXPECT_TRUE(f.fakes.prompter.messages.front().text.startsWith(s("Error saving file.")));
    EXPECT_TRUE(f.fakes.prompter.messages.front().text.contains(path));

    // Cancelling the file dialog writes and tells nothing.
    f.fakes.fileDialogs.answers = {QString()};
    f.view.ExportRowsToCsv(s("Domain"), true);
    EXPECT_EQ(f.fakes.prompter.messages.size(), 1u);
}

TEST(CXTListCtrlExCopy, CopiesBareFieldsAndReturnsTheRowCount)
{
    TempProfile profile;
    ScopedUiFakes fakes;
    TableListCtrl list;
    list.InitList();
    list.ApplyColumnSpec(s("Domain,Notes"));
    list.setRows({{s("a.com"), QString()}, {s("b.com"), s("x, \"y\"")}, {s("c.com"), s("z")}});
    EXPECT_EQ(list.CopyAllRows(s("Domain,Notes")), 3);
    // The cell x, "y" goes out unchanged, so a reader of this text cannot tell its comma from a
    // separator. That is the list control's format, unlike the view's.
    EXPECT_EQ(fakes.clipboard.content, s("a.com,\r\nb.com,x, \"y\"\r\nc.com,z\r\n"));

    list.selectionModel()->select(list.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Returns 3, the rows in the list, although one row is selected and copied. The view's method
    // of the same name returns the number of selected rows.
    EXPECT_EQ(list.CopySelectedRows(s("Domain")), 3);
    EXPECT_EQ(fakes.clipboard.content, s("b.com\r\n"));
    // An empty spec gives one empty line per row.
    EXPECT_EQ(list.CopyAllRows(QString()), 3);
    // The view behaves differently here: a spec that names no column leaves its clipboard
    // untouched and returns 0.
    EXPECT_EQ(fakes.clipboard.content, s("\r\n\r\n\r\n"));
}
