/*
 * Drives a table list view and its header through column specs, selection, sorting, menus,
 * commands, browser launches, colours and saved settings. Tests act through public calls or
 * synthetic Qt events, then check the view's state, what the frame and fakes recorded, or what
 * reached the profile. The profile behind appProfile() is shared by the views in a test, so one
 * view can pick up what another has saved. Columns are usually applied before rows, and a view is
 * shown first where a test needs real cell geometry or key and mouse input.
 */
#include "ListTestSupport.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListCommandIds.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Goes through the Qt selection model, not the view's own selection methods, so tests of those
// methods start from a state they did not produce. The index names column 0, and the added Rows
// flag widens it to the whole row. The default flags replace the selection; pass Select to add a
// row to it.
void selectRow(QAbstractItemView& view, int row,
               QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect)
{
    view.selectionModel()->select(view.model()->index(row, 0), flags | QItemSelectionModel::Rows);
}

/// A view with the two columns Domain and Registrar and `count` rows.
struct ViewFixture
{
    // Row n holds "dn.example" under Domain and "rn" under Registrar, numbered from 0; later
    // expectations such as "d2.example" and "r2" rely on this.
    explicit ViewFixture(int count = 6)
    {
        view.OnCreate();
        view.ApplyColumnLayout(s("Domain:w150,Registrar:w120"));
        view.setRows(numberedRows(count));
    }
    // The member order matters: the view is declared last and so destroyed first. Its destructor
    // writes the columns to the profile, which must still exist then.
    TempProfile profile;
    ScopedUiFakes fakes;
    FakeListFrame frame;
    TableListView view;
};

} // namespace

TEST(CXTListViewEx, AppliesSpecsAndChoosesTheAutoSizeMode)
{
    struct Case
    {
        const char* spec;
        const char* layout;
        QList<int> frozen;
        bool autoSize;
    };
    // An "Altavista Links" column is dropped whatever its case, and frozen indexes count what
    // remains, so "Domain:w80f" ends up as column 0. A missing width becomes 100, while ":w"
    // without digits becomes 0. Auto-size comes on only in the second case, where a frozen column
    // and a column without a width meet; the first and third cases each have only one of the two
    // and leave it off.
    const Case cases[] = {
        {"Altavista Links:w90,Domain:w80f", "Domain:w80f", {0}, false},
        {"altavista links,#:w70f,Domain", "#:w70f,Domain:w100", {0}, true},
        {"#:w70,Domain", "#:w70,Domain:w100", {}, false},
        {"Domain:w,Notes:w60", "Domain:w0,Notes:w60", {}, false},
        {"", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        TempProfile profile;
        TableListView view;
        // A spec passed in succeeds even when it is empty and yields no columns.
        EXPECT_TRUE(view.ApplyColumnLayout(s(c.spec)));
        EXPECT_EQ(view.GetColumnLayout(true), s(c.layout));
        EXPECT_EQ(view.headerCtrl().frozenColumns(), c.frozen);
        EXPECT_EQ(view.headerCtrl().isAutoSize(), c.autoSize);
    }
}

// Without an argument, ApplyColumnLayout takes the spec saved under "Columns" in the view's
// section, and the default spec if there is none. The section is "List View" until another is set.
TEST(CXTListViewEx, FallsBackFromTheSavedSpecToTheDefaultSpec)
{
    TempProfile profile;
    TableListView view;
    view.SetDefaultColumns(s("Domain:w90"));
    EXPECT_TRUE(view.ApplyColumnLayout());
    EXPECT_EQ(view.GetColumnLayout(true), s("Domain:w90"));

    appProfile().writeString(s("List View"), s("Columns"), s("Registrar:w70,Domain:w0"));
    EXPECT_TRUE(view.ApplyColumnLayout());
    EXPECT_EQ(view.GetColumnLayout(true), s("Registrar:w70,Domain:w0"));
    // Width 0 hides the column but keeps it: Registrar is still in the layout at index 1 and
    // merely takes no room in the header.
    EXPECT_EQ(view.headerCtrl().sectionSize(1), 0);

    // An empty saved spec counts as none.
    appProfile().writeString(s("List View"), s("Columns"), QString());
    EXPECT_TRUE(view.ApplyColumnLayout());
    EXPECT_EQ(view.GetColumnLayout(false), s("Domain"));

    // With an empty section name the load fails and does not use the default either, though
    // "Domain:w90" is still set. A failed load leaves the present columns A and B alone.
    view.SetProfileSection(QString());
    view.ApplyColumnLayout(s("A,B"));
    EXPECT_FALSE(view.ApplyColumnLayout());
    EXPECT_EQ(view.GetColumnLayout(false), s("A,B"));
}

TEST(CXTListViewEx, ReadsColumnsAndCellsByCaption)
{
    ViewFixture f;
    // Captions are compared without regard to case; an unknown or empty caption gives -1.
    EXPECT_EQ(f.view.FindColumn(s("registrar")), 1);
    EXPECT_EQ(f.view.FindColumn(s("Status")), -1);
    EXPECT_EQ(f.view.FindColumn(QString()), -1);
    QString title;
    EXPECT_TRUE(f.view.GetColumnTitle(1, title));
    EXPECT_EQ(title, s("Registrar"));
    EXPECT_FALSE(f.view.GetColumnTitle(2, title));
    // Cell text is matched without regard to case too. A text that is not there and a column past
    // the end both give -1, so a caller cannot tell them apart.
    EXPECT_EQ(f.view.FindRowByText(0, s("D3.EXAMPLE")), 3);
    EXPECT_EQ(f.view.FindRowByText(0, s("nowhere")), -1);
    EXPECT_EQ(f.view.FindRowByText(5, s("d3.example")), -1);

    // The result is the new number of columns, 3, and not the new column's index, which is 2.
    EXPECT_EQ(f.view.AppendColumn(s("#"), 40), 3);
    // The "#" column shows the row number counted from 1, so row index 4 reads "5".
    EXPECT_EQ(f.view.listModel().index(4, 2).data().toString(), s("5"));
    EXPECT_EQ(f.view.DeleteAllColumns(), 3);
    EXPECT_EQ(f.view.GetColumnCount(), 0);
}

TEST(CXTListViewEx, BulkSelectionsNotifyOnceAndCountRows)
{
    ViewFixture f(6);
    // The tester listens to the model's signals and aborts on a broken model contract, so it has
    // to be attached before the changes under test.
    QAbstractItemModelTester tester(&f.view.listModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    selectRow(f.view, 1);
    selectRow(f.view, 3, QItemSelectionModel::Select);
    // Drops the notifications caused by the set-up, so that the list holds only those of the bulk
    // calls.
    f.view.selectedRows.clear();

    // With 1 and 3 of six rows selected, inverting leaves 0, 2, 4 and 5. The result, 4, is the
    // number of rows selected afterwards.
    EXPECT_EQ(f.view.InvertSelection(), 4);
    EXPECT_EQ(selected(f.view), (QList<int>{0, 2, 4, 5}));
    EXPECT_EQ(f.view.selectedRows, (std::vector<int>{0}));

    EXPECT_EQ(f.view.SelectAll(), 6);
    EXPECT_EQ(f.view.GetSelectedCount(), 6);
    // Here the result is 6 although nothing is selected afterwards, so it must not be read as the
    // remaining selection.
    EXPECT_EQ(f.view.UnselectAll(), 6);
    EXPECT_EQ(f.view.GetSelectedCount(), 0);
    // There is one entry per bulk call, however many rows changed. It holds the lowest selected
    // row, or -1 once the selection is empty.
    EXPECT_EQ(f.view.selectedRows, (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(f.view.InvertSelection(), 6);
}

TEST(CXTListViewEx, SelectedRowsComeInRowOrderAndSurviveRowCountChanges)
{
    ViewFixture f(8);
    QAbstractItemModelTester tester(&f.view.listModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    selectRow(f.view, 5);
    selectRow(f.view, 2, QItemSelectionModel::Select);
    // Row 5 was selected before row 2, yet the rows come back in ascending order.
    EXPECT_EQ(selected(f.view), (QList<int>{2, 5}));

    f.view.setRows(numberedRows(10));
    EXPECT_EQ(selected(f.view), (QList<int>{2, 5}));
    // The selection is held by row number: growing to ten rows kept 2 and 5, while shrinking to
    // four leaves only 2, since row 5 no longer exists.
    f.view.setRows(numberedRows(4));
    EXPECT_EQ(selected(f.view), (QList<int>{2}));
    EXPECT_EQ(f.view.GetSingleSelection(), 2);

    // Domains are appended to the caller's list and the result is the length of the whole list:
    // "kept" plus one selected row gives 2. The list is cleared before the next call for that
    // reason.
    QStringList domains{s("kept")};
    EXPECT_EQ(f.view.GetSelectedDomains(domains), 2);
    EXPECT_EQ(domains, (QStringList{s("kept"), s("d2.example")}));
    domains.clear();
    EXPECT_EQ(f.view.GetAllDomains(domains), 4);
    QString text;
    EXPECT_TRUE(f.view.GetSelectedCellText(s("REGISTRAR"), text));
    EXPECT_EQ(text, s("r2"));
    // On failure the output is emptied and does not keep the "r2" from the call before.
    EXPECT_FALSE(f.view.GetSelectedCellText(s("Status"), text));
    EXPECT_TRUE(text.isEmpty());
}

TEST(CXTListViewEx, SelectOnlyMakesOneRowTheSelection)
{
    ViewFixture f(30);
    // The view must be shown so that the viewport has a size; the scroll check at the end compares
    // real rectangles.
    showList(f.view);
    selectRow(f.view, 1);
    selectRow(f.view, 2, QItemSelectionModel::Select);
    EXPECT_TRUE(f.view.SelectOnly(25));
    EXPECT_EQ(selected(f.view), (QList<int>{25}));
    // False also comes back when the row is already the only one selected, so it does not by
    // itself mean a bad row. Row 30 is past the last index, 29, and leaves the selection as it
    // was.
    EXPECT_FALSE(f.view.SelectOnly(25));
    EXPECT_FALSE(f.view.SelectOnly(30));
    EXPECT_EQ(selected(f.view), (QList<int>{25}));
    // Selecting also scrolls: the first cell of row 25 must lie wholly inside the viewport.
    EXPECT_TRUE(
        f.view.viewport()->rect().contains(f.view.visualRect(f.view.listModel().index(25, 0))));
}

TEST(CXTListViewEx, RemembersTheLastSingleSelection)
{
    ViewFixture f(6);
    selectRow(f.view, 4);
    EXPECT_EQ(appProfile().readInt(s("List View"), s("Last Single Selection"), -1), 4);
    // Adding a second row ends the single selection, and the stored number stays at 4 instead of
    // changing to 1 or being cleared.
    selectRow(f.view, 1, QItemSelectionModel::Select);
    EXPECT_EQ(appProfile().readInt(s("List View"), s("Last Single Selection"), -1), 4);

    // This view reads the number that the fixture's view stored in the shared profile.
    // OnInitialUpdate comes after setRows because the row has to exist before it can be selected.
    TableListView restored;
    restored.OnCreate();
    restored.ApplyColumnLayout(s("Domain"));
    restored.setRows(numberedRows(6));
    restored.OnInitialUpdate();
    EXPECT_EQ(selected(restored), (QList<int>{4}));

    // The stored row 4 lies beyond rows 0 to 2, so nothing is selected, not even the nearest row.
    TableListView shorter;
    shorter.ApplyColumnLayout(s("Domain"));
    shorter.setRows(numberedRows(3));
    shorter.OnInitialUpdate();
    EXPECT_TRUE(selected(shorter).isEmpty());
}

TEST(CXTListViewEx, HeadingClicksSortThroughTheViewAndKeepTheSelection)
{
    ViewFixture f(6);
    showList(f.view);
    selectRow(f.view, 3);
    selectRow(f.view, 1, QItemSelectionModel::Select);
    f.view.selectedRows.clear();
    CXTHeaderCtrlEx& header = f.view.headerCtrl();

    // A first click on a heading sorts ascending, a second on the same heading reverses it, and a
    // click on another heading starts ascending again.
    clickHeading(header, 1);
    EXPECT_EQ(header.sortColumn(), 1);
    EXPECT_TRUE(header.sortAscending());
    EXPECT_EQ(header.sortIndicatorSection(), 1);
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeading(header, 1);
    EXPECT_FALSE(header.sortAscending());
    EXPECT_EQ(header.sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeading(header, 0);
    EXPECT_EQ(header.sortColumn(), 0);
    EXPECT_TRUE(header.sortAscending());

    // The menu sets its own direction.
    header.runMenuCommand(int(HeaderMenuCommand::SortDescending), 0);
    EXPECT_FALSE(header.sortAscending());
    // Choosing the same menu command again keeps the direction, where another heading click would
    // have reversed it.
    header.runMenuCommand(int(HeaderMenuCommand::SortDescending), 0);
    EXPECT_FALSE(header.sortAscending());

    // Three clicks and two menu commands make five sorts. Each asks the frame for one full refresh
    // and sends one selection notification with the lowest selected row, 1.
    EXPECT_EQ(f.frame.refreshHints, (std::vector<int>(5, kRefreshEverything)));
    EXPECT_EQ(f.view.selectedRows, (std::vector<int>(5, 1)));
    EXPECT_EQ(selected(f.view), (QList<int>{1, 3}));
    // The view does not reorder its rows itself: after a descending sort on column 0, the first
    // cell is still "d0.example".
    EXPECT_EQ(f.view.GetCellText(0, 0), s("d0.example"));
}

TEST(CXTListViewEx, TypingMovesToTheFirstRow)
{
    ViewFixture f(6);
    showList(f.view);
    selectRow(f.view, 4);
    f.view.setFocus();
    // No domain in the fixture starts with "x", so Qt's built-in keyboard search would find no
    // match; the move to row 0 is the view's own reaction to typing.
    QTest::keyClick(&f.view, Qt::Key_X);
    EXPECT_EQ(selected(f.view), (QList<int>{0}));
    EXPECT_EQ(f.view.currentIndex().row(), 0);
}

TEST(CXTListViewEx, ContextMenuAddsTheListItems)
{
    struct Case
    {
        int menuResource;
        bool colorsFixed;
        const char* catalogue;
        QStringList items;
    };
    // The frame's items for the view's menu resource come first, followed by a "-" entry that is
    // there even when nothing comes after it. The colours item is left out when colours are fixed,
    // and the column item needs a non-empty catalogue. With resource 0 only the list's own items
    // remain.
    const Case cases[] = {
        {0, false, "", {s("Colors && Fonts...")}},
        {145,
         false,
         "Domain,Registrar",
         {s("Copy"), s("Paste"), s("-"), s("Colors && Fonts..."), s("Setup Columns...")}},
        {145, true, "", {s("Copy"), s("Paste"), s("-")}},
        {0, true, "Domain", {s("Setup Columns...")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuResource);
        ViewFixture f;
        f.frame.menus.push_back({145, {s("Copy"), s("Paste")}});
        f.view.setMenuResource(c.menuResource);
        f.view.setColorsFixed(c.colorsFixed);
        f.view.SetAvailableColumns(s(c.catalogue));
        // Events go to the viewport, which is where Qt delivers them for a scroll area; the view
        // receives them from there.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                f.view.viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(f.view.viewport(), &event);
        // A fatal assertion, because front() on an empty vector is undefined.
        ASSERT_EQ(f.frame.shownMenus.size(), 1u);
        EXPECT_EQ(f.frame.shownMenus.front(), c.items);
    }
}

TEST(CXTListViewEx, ContextMenuChoiceRunsItsCommand)
{
    struct Case
    {
        const char* choice;
        std::vector<int> sentToFrame;
        int colorsDialogs;
    };
    const Case cases[] = {
        {"Paste", {5001}, 0},          // the frame's command
        {"Colors && Fonts...", {}, 1}, // the list's own
        {"", {}, 0},                   // dismissed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ViewFixture f;
        f.frame.menus.push_back({145, {s("Copy"), s("Paste")}});
        // The choice has to be set before the event is sent: the menu is shown and answered inside
        // sendEvent, and the results are checked right after it.
        f.frame.choose = s(c.choice);
        f.view.setMenuResource(145);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                f.view.viewport()->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(f.view.viewport(), &event);
        EXPECT_EQ(f.frame.sent, c.sentToFrame);
        EXPECT_EQ(f.frame.colorsDialogs.size(), c.colorsDialogs);
    }
}

TEST(CXTListViewEx, NoContextMenuForAnEmptyListOrWithoutAFrame)
{
    ViewFixture f(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QCoreApplication::sendEvent(f.view.viewport(), &event);
    EXPECT_TRUE(f.frame.shownMenus.empty());

    // The list now has rows, so the menu can only be absent because the frame has no command bars.
    f.frame.hasCommandBars = false;
    f.view.setRows(numberedRows(2));
    QCoreApplication::sendEvent(f.view.viewport(), &event);
    EXPECT_TRUE(f.frame.shownMenus.empty());
}

TEST(CXTListViewEx, CommandsAreEnabledByRowsAndSelection)
{
    using C = ListViewCommand;
    // The commands fall into three groups: those that need at least one row, those that need a
    // selection, and those enabled even for an empty list. A new command should be added to the
    // group it belongs to.
    const C needRows[] = {C::CopyAllRows, C::SelectAllRows, C::InvertSelection,
                          C::SelectColumnsAllRows, C::ExportAllToCsv};
    const C needSelection[] = {C::CopySelected, C::UnselectAll, C::DeleteSelected,
                               C::SelectColumnsSelectedRows, C::ExportSelectedToCsv};
    const C always[] = {C::ColorsAndFonts, C::SetupColumns, C::Print, C::PrintDirect,
                        C::PrintPreview};
    ViewFixture f(0);
    for (C id : needRows)
        EXPECT_EQ(f.view.IsCommandEnabled(int(id)), false) << int(id);
    for (C id : always)
        EXPECT_EQ(f.view.IsCommandEnabled(int(id)), true) << int(id);
    // An unknown id gives nullopt, which differs from false: false means the view knows the
    // command but it is disabled now.
    EXPECT_EQ(f.view.IsCommandEnabled(4242), std::nullopt);
    EXPECT_FALSE(f.view.OnCommand(4242));

    f.view.setRows(numberedRows(3));
    for (C id : needRows)
        EXPECT_EQ(f.view.IsCommandEnabled(int(id)), true) << int(id);
    for (C id : needSelection)
        EXPECT_EQ(f.view.IsCommandEnabled(int(id)), false) << int(id);
    EXPECT_TRUE(f.view.OnCommand(int(C::SelectAllRows)));
    for (C id : needSelection)
        EXPECT_EQ(f.view.IsCommandEnabled(int(id)), true) << int(id);
    // All three rows are selected at this point, so inverting leaves none.
    EXPECT_TRUE(f.view.OnCommand(int(C::InvertSelection)));
    EXPECT_EQ(f.view.GetSelectedCount(), 0);
    // The command reports true with nothing selected and all three rows stay, so true means the id
    // was handled, not that rows were removed.
    EXPECT_TRUE(f.view.OnCommand(int(C::DeleteSelected)));
    EXPECT_EQ(f.view.GetItemCount(), 3);
}

TEST(CXTListViewEx, OpensOnlyWebAddressesFromTheAddressColumn)
{
    struct Case
    {
        const char* spec;
        QStringList row;
        bool enabled;
        const char* opened;       // empty: nothing opened
        const char* message = ""; // the warning shown, if any
    };
    const char* notAnAddress = "Unable to open URL\n%1\nThis is not a web address.";
    const char* otherScheme =
        "Unable to open URL\n%1\nOnly web addresses (http:// or https://) are opened.";
    const char* noSite = "Unable to open URL\n%1\nThe address names no web site.";
    const Case cases[] = {
        {"Domain", {s("example.com")}, true, "http://example.com"},
        {"Domain", {s(" example.com:8080/x ")}, true, "http://example.com:8080/x"},
        {"Full URL", {s("HTTP://Example.com/a b")}, true, "http://example.com/a%20b"},
        {"url", {s("https://secure.example/x")}, true, "https://secure.example/x"},
        // Too short to be a host name with a scheme put in front.
        {"Domain", {s("a.b")}, true, "", notAnAddress},
        // Text that merely contains an address is not an address.
        {"URL", {s("see http://x.example")}, true, "", notAnAddress},
        {"URL", {s("mirror.example/?from=http://x.example")}, true, "", notAnAddress},
        {"URL", {s("javascript:alert(1)")}, true, "", otherScheme},
        {"URL", {s("file:///etc/passwd")}, true, "", notAnAddress},
        {"URL", {s("ftp://files.example/x")}, true, "", notAnAddress},
        {"Keyword,URL", {s("red car"), s("red car")}, true, "", noSite},
        {"URL",
         {s("https://www.google.com/url?sa=L&ai=x")},
         true,
         "",
         "Unable to open URL\nIt appears to be a PPC advertisement."},
        // The first address column decides even when it is empty.
        {"URL,Domain", {QString(), s("example.com")}, true, ""},
        {"Registrar", {s("example.com")}, false, ""},
        {"IP", {QString()}, false, ""},
    };
    for (const Case& c : cases) {
        // Many cases share the spec "URL", so the cell texts are added to tell them apart in a
        // failure report.
        SCOPED_TRACE(c.spec + std::string(" ") + c.row.join(QLatin1Char('|')).toStdString());
        ViewFixture f;
        f.view.ApplyColumnLayout(s(c.spec));
        f.view.setRows({c.row});
        selectRow(f.view, 0);
        // Enabled does not promise that anything will open: "a.b" leaves the command enabled and
        // is refused only when it runs. An empty cell in the deciding column opens nothing and
        // gives no warning.
        EXPECT_EQ(f.view.IsCommandEnabled(int(ListViewCommand::OpenInBrowser)), c.enabled);
        f.view.OnCommand(int(ListViewCommand::OpenInBrowser));
        if (*c.opened) {
            ASSERT_EQ(f.fakes.urlOpener.opened.size(), 1u);
            EXPECT_EQ(f.fakes.urlOpener.opened.front().toString(QUrl::FullyEncoded), s(c.opened));
        } else {
            EXPECT_TRUE(f.fakes.urlOpener.opened.empty());
        }
        if (*c.message) {
            ASSERT_EQ(f.fakes.prompter.messages.size(), 1u);
            QString expected = s(c.message);
            // The advertisement message has no "%1", and QString::arg would log a warning about
            // the missing marker. In the cases with a message the address is the last cell, and it
            // is quoted trimmed.
            if (expected.contains(QStringLiteral("%1")))
                expected = expected.arg(c.row.back().trimmed());
            EXPECT_EQ(f.fakes.prompter.messages.front().text, expected);
        } else {
            EXPECT_TRUE(f.fakes.prompter.messages.empty());
        }
    }
}

TEST(CXTListViewEx, SingleRowCommandsNeedExactlyOneRow)
{
    ViewFixture f;
    f.view.ApplyColumnLayout(s("Keyword,Domain"));
    f.view.setRows({{s("red car"), s("redcar.example")}, {s("blue"), s("blue.example")}});
    selectRow(f.view, 0);
    selectRow(f.view, 1, QItemSelectionModel::Select);
    for (ListViewCommand id : {ListViewCommand::OpenInBrowser, ListViewCommand::SearchGoogle,
                               ListViewCommand::SearchBing}) {
        EXPECT_EQ(f.view.IsCommandEnabled(int(id)), false);
        // The command is run although it is disabled, which shows that OnCommand checks for a
        // single row itself and does not rely on the menu state.
        f.view.OnCommand(int(id));
    }
    EXPECT_TRUE(f.fakes.urlOpener.opened.empty());
    EXPECT_TRUE(f.frame.searches.isEmpty());
    // Selecting row 0 alone stored 0; adding row 1 did not change it.
    EXPECT_EQ(appProfile().readInt(s("List View"), s("Last Single Selection"), -1), 0);
}

TEST(CXTListViewEx, WebSearchPassesTheKeywordWithPluses)
{
    ViewFixture f;
    // The "KEYWORD IDEAS" column serves as the keyword source here, so the caption need not be
    // exactly "Keyword".
    f.view.ApplyColumnLayout(s("Domain,KEYWORD IDEAS"));
    f.view.setRows({{s("redcar.example"), s("red car")}});
    selectRow(f.view, 0);
    EXPECT_EQ(f.view.GetSelectedKeyword(), s("red car"));
    EXPECT_EQ(f.view.IsCommandEnabled(int(ListViewCommand::SearchYahoo)), true);
    f.view.OnCommand(int(ListViewCommand::SearchYahoo));
    // The blank in "red car" reaches the frame as a plus sign, though GetSelectedKeyword returns
    // the plain text.
    EXPECT_EQ(f.frame.searches, QStringList{s("2211|red+car||100")});
    ASSERT_EQ(f.fakes.urlOpener.opened.size(), 1u);
    EXPECT_EQ(f.fakes.urlOpener.opened.front().host(), s("search.example"));
}

TEST(CXTListViewEx, SetupColumnsAppliesAndSavesTheDialogsSpec)
{
    ViewFixture f;
    // Each dialog uses up one answer, and nullopt means cancelled. The first command below opens
    // no dialog, so the cancel is still waiting for the second.
    f.frame.columnAnswers = {std::nullopt, s("Registrar:w90,Domain:w0")};
    f.view.OnCommand(int(ListViewCommand::SetupColumns));
    EXPECT_TRUE(f.frame.columnDialogs.isEmpty()); // no catalogue, no dialog

    f.view.SetAvailableColumns(s("Domain:w100,Registrar:w100,Status:w80"));
    f.view.OnCommand(int(ListViewCommand::SetupColumns)); // cancelled
    EXPECT_EQ(f.view.GetColumnLayout(true), s("Domain:w150,Registrar:w120"));
    f.view.OnCommand(int(ListViewCommand::SetupColumns));
    // The recorded call joins the profile section, the current layout with widths and the
    // catalogue with "|".
    EXPECT_EQ(f.frame.columnDialogs.last(),
              s("List View|Domain:w150,Registrar:w120|Domain:w100,Registrar:w100,Status:w80"));
    EXPECT_EQ(f.frame.columnDialogCopyModes, (std::vector<bool>{false, false}));
    EXPECT_EQ(f.view.GetColumnLayout(true), s("Registrar:w90,Domain:w0"));
    // The spec is saved as soon as the dialog is accepted, while the view is still alive, and not
    // only on destruction.
    EXPECT_EQ(appProfile().readString(s("List View"), s("Columns")), s("Registrar:w90,Domain:w0"));

    // An empty result leaves no columns; the next load falls back to the default.
    f.frame.columnAnswers = {QString()};
    f.view.OnCommand(int(ListViewCommand::SetupColumns));
    EXPECT_EQ(f.view.GetColumnCount(), 0);
    // Reading with the fallback "unset" proves that the empty spec was really written; a missing
    // key would have returned "unset".
    EXPECT_EQ(appProfile().readString(s("List View"), s("Columns"), s("unset")), QString());
    f.view.SetDefaultColumns(s("Domain:w70"));
    f.view.ApplyColumnLayout();
    EXPECT_EQ(f.view.GetColumnLayout(true), s("Domain:w70"));
}

TEST(CXTListViewEx, HeaderColumnsItemReachesTheColumnDialog)
{
    ViewFixture f;
    TableListView withCatalogue;
    // The catalogue is what puts the Columns item in the header menu. The fixture's own view has
    // none, and its menu lacks the item at the end of the test.
    withCatalogue.SetAvailableColumns(s("Domain,Registrar"));
    withCatalogue.OnCreate();
    withCatalogue.ApplyColumnLayout(s("Domain"));
    std::unique_ptr<QMenu> menu = withCatalogue.headerCtrl().CreateColumnMenu(0);
    QAction* columns = FindCommand(*menu, int(HeaderMenuCommand::Columns));
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->text(), s("Columns..."));
    columns->trigger();
    EXPECT_EQ(f.frame.columnDialogs.size(), 1);

    // This assignment destroys the first menu, so `columns` must not be used from here on.
    menu = f.view.headerCtrl().CreateColumnMenu(0);
    EXPECT_EQ(FindCommand(*menu, int(HeaderMenuCommand::Columns)), nullptr);
}

TEST(CXTListViewEx, ColoursDialogReloadsColoursOnOk)
{
    ViewFixture f;
    f.frame.colorsAnswers = {false, true};
    // Colours are stored with red in the low byte: 0x0000FF becomes QColor(255, 0, 0) below.
    appProfile().writeInt(s("List View"), s("Row Back Odd"), 0x0000FF);
    f.view.OnCommand(int(ListViewCommand::ColorsAndFonts));
    // After the cancelled dialog the old colour is still in use, although the profile already
    // holds the new one. Only the accepted dialog makes the view read it again.
    EXPECT_EQ(f.view.colours().odd.back(), 0xFFEBEBu);
    f.view.OnCommand(int(ListViewCommand::ColorsAndFonts));
    EXPECT_EQ(f.frame.colorsDialogs, (QStringList{s("List View"), s("List View")}));
    EXPECT_EQ(f.view.colours().odd.back(), 0x0000FFu);
    // Odd and even count rows from 1, so model row 0 takes the odd colour and row 1 the even one.
    EXPECT_EQ(f.view.listModel().index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
    EXPECT_EQ(f.view.listModel().index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 255, 255));
    // A disabled view gives no background brush at all, whatever colours are loaded.
    f.view.setEnabled(false);
    EXPECT_FALSE(f.view.listModel().index(0, 0).data(Qt::BackgroundRole).isValid());
}

TEST(CXTListViewEx, DestructionSavesColumnsAndColoursUnlessFixed)
{
    TempProfile profile;
    {
        // The inner scope ends the view's life, and its destructor does the saving that is checked
        // after the brace.
        TableListView view;
        view.SetProfileSection(s("Domain View 2"));
        view.ApplyColumnLayout(s("#:w70f,Domain:w250"));
        view.colours().even.set(0x123456, 0x654321);
    }
    EXPECT_EQ(appProfile().readString(s("Domain View 2"), s("Columns")), s("#:w70f,Domain:w250"));
    EXPECT_EQ(appProfile().readInt(s("Domain View 2"), s("Row Back Even"), 0), 0x123456);
    {
        TableListView fixed;
        fixed.SetProfileSection(s("Fixed View"));
        fixed.setColorsFixed(true);
        fixed.ApplyColumnLayout(s("Domain:w80"));
        // Fixed colours ignore the profile: the stored value is there, but loading keeps the
        // built-in 0xFFEBEB.
        appProfile().writeInt(s("Fixed View"), s("Row Back Odd"), 0x00FF00);
        fixed.LoadColorsAndFont(true);
        EXPECT_EQ(fixed.colours().odd.back(), 0xFFEBEBu);
    }
    // The two keys are "Row Back Odd", written by the test itself, and "Columns", saved by the
    // destructor. Any saved colour would raise the count.
    EXPECT_EQ(appProfile().keyNames(s("Fixed View")).size(), 2);
    EXPECT_EQ(appProfile().readString(s("Fixed View"), s("Columns")), s("Domain:w80"));
}

TEST(CXTListViewEx, ProfileSectionChangesOnlyForANewName)
{
    TempProfile profile;
    TableListView view;
    view.SetProfileSection(s("Domain View 1"));
    // A name that differs only in case counts as the same section, so the first spelling stays. A
    // really new name also moves the colour section along.
    view.SetProfileSection(s("DOMAIN VIEW 1"));
    EXPECT_EQ(view.GetSectionName(), s("Domain View 1"));
    EXPECT_EQ(view.GetColorSectionName(), s("Domain View 1"));
    view.SetProfileSection(s("Domain View 3"));
    EXPECT_EQ(view.GetColorSectionName(), s("Domain View 3"));
}

TEST(CXTListViewEx, DoubleClickPostsTheViewsCommand)
{
    ViewFixture f(3);
    showList(f.view);
    const QPoint cell = f.view.visualRect(f.view.listModel().index(1, 0)).center();
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, cell);
    // Until a command is set, a double click posts nothing to the frame.
    EXPECT_TRUE(f.frame.posted.empty());
    f.view.setDoubleClickCommand(32936);
    QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(f.frame.posted, std::vector<int>{32936});
}

TEST(CXTListViewEx, SelectsRowsByWordCount)
{
    ViewFixture f;
    f.view.ApplyColumnLayout(s("#,Keyword"));
    f.view.setRows({{QString(), s("red car")},
                    {QString(), s("red")},
                    {QString(), s("  ")},
                    {QString(), s("big red car")},
                    {QString(), s("red  car ")}});
    struct Case
    {
        int number;
        int mode;
        QList<int> rows;
    };
    // The word counts of the rows are 2, 1, 0, 3 and 2; repeated or trailing blanks add no words.
    // Mode 1 selects rows with exactly the given count, mode 0 those with fewer and mode 2 those
    // with more. For 2 that gives rows 0 and 4, then 1 and 2, then 3. An unknown mode selects
    // nothing.
    const Case cases[] = {
        {2, 1, {0, 4}},
        {2, 0, {1, 2}},
        {2, 2, {3}},
        {1, 7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(f.view.SelectRowsByWordCount(c.number, c.mode), c.rows.size());
        // Each call replaces the selection, so no case sees rows left from the one before.
        EXPECT_EQ(selected(f.view), c.rows);
    }
}

TEST(CXTListViewEx, SelectsRowsByWords)
{
    ViewFixture f;
    f.view.ApplyColumnLayout(s("#,Keyword"));
    f.view.setRows({{QString(), s("Red Car")},
                    {QString(), s("car red")},
                    {QString(), s("scarlet")},
                    {QString(), s("blue")}});
    struct Case
    {
        QStringList words;
        int mode;
        QList<int> rows;
    };
    // Mode 0 matches at the start of the text and mode 1 at its end. Mode 2 wants the word
    // strictly inside: "car" is found in "scarlet" but not in "Red Car" or "car red", where it
    // touches an edge. Mode 3 accepts it anywhere, and one matching word of several is enough.
    // Case is ignored, and an unknown mode selects nothing.
    const Case cases[] = {
        {{s("RED")}, 0, {0}}, {{s("red")}, 1, {1}},
        {{s("car")}, 2, {2}}, {{s("car"), s("blue")}, 3, {0, 1, 2, 3}},
        {{s("red")}, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(f.view.SelectRowsByWords(c.words, c.mode), c.rows.size());
        EXPECT_EQ(selected(f.view), c.rows);
    }
    f.view.ApplyColumnLayout(s("Keyword"));
    EXPECT_EQ(f.view.SelectRowsByWords({s("red")}, 3), 0);
}

TEST(CXTListViewEx, LabelTipsShowCutTextsAsPlainText)
{
    ViewFixture f(0);
    // At 60 pixels the long name is cut off, while "short" fits easily into 300; only a cut text
    // gets a tip.
    f.view.ApplyColumnLayout(s("Domain:w60,Registrar:w300"));
    const QString longText = s("<b>a-rather-long-name</b>.example");
    f.view.setRows({{longText, s("short")}});
    showList(f.view);
    const QModelIndex cut = f.view.listModel().index(0, 0);
    EXPECT_EQ(f.view.labelTipText(cut), longText);
    EXPECT_TRUE(f.view.labelTipText(f.view.listModel().index(0, 1)).isEmpty());
    EXPECT_TRUE(f.view.labelTipText(QModelIndex()).isEmpty());

    const QPoint at = f.view.visualRect(cut).center();
    QHelpEvent help(QEvent::ToolTip, at, f.view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.view.viewport(), &help);
    // labelTipText returns the raw text, and the markup is escaped when the tip is shown.
    // Otherwise Qt would take the text for rich text and show bold type instead of the literal
    // tags.
    EXPECT_TRUE(QToolTip::text().contains(s("&lt;b&gt;a-rather-long-name&lt;/b&gt;")))
        << QToolTip::text().toStdString();
    // The tooltip belongs to the whole application, so it is hidden to keep it out of later tests.
    QToolTip::hideText();
}
