/*
 * Tests the list control that keeps its columns and colours in a shared profile section and turns
 * to a frame for commands, menus and its theme. The usual order is InitList(), which loads stored
 * settings and applies the theme, then the column spec, then the rows. Destroying a control saves
 * its layout and colours, so scopes and resets in these tests are deliberate steps. A fake frame
 * records what is sent, posted or shown; a selection with no command set goes to the control's own
 * notice instead.
 */
#include "ListTestSupport.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListCommandIds.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first cell is left empty for the "#" column, which shows the row number by itself. Names
// count from 0, so the row numbered 5 holds "pad4.example".
std::vector<QStringList> rowsOf(int count)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QString(), QStringLiteral("pad%1.example").arg(i)});
    return rows;
}

/// A control set up as its owners do, with a spec and `count` rows.
struct CtrlFixture
{
    CtrlFixture(const char* spec, int count)
    {
        list.InitList();
        list.ApplyColumnSpec(s(spec));
        list.setRows(rowsOf(count));
    }
    // Declared before the list so that it is destroyed after it: the list still writes its
    // settings while it is being destroyed.
    TempProfile profile;
    TableListCtrl list;
};

} // namespace

TEST(CXTListCtrlEx, AppliesExactlyTheGivenSpec)
{
    struct Case
    {
        const char* spec;
        bool hasColumns;
        bool autoSize;
    };
    // In these cases auto-size comes on when the last column is the only one not frozen. A single
    // unfrozen column is not enough, as the Altavista case shows, where the last column is the
    // frozen one.
    const Case cases[] = {
        {"Domain", true, true},
        {"#:w70f,Domain:w250", true, true},
        {"#:w70,Domain:w250", true, false},
        {"A,B,C", true, false},
        // Altavista Links is an ordinary caption here.
        {"Altavista Links:w90,Domain:w80f", true, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        TempProfile profile;
        TableListCtrl list;
        list.InitList();
        EXPECT_EQ(list.ApplyColumnSpec(s(c.spec)), c.hasColumns);
        // The layout is compared with the spec after a round trip through parser and formatter,
        // because a spec may leave out widths that the header reports.
        EXPECT_EQ(list.headerCtrl().GetColumnLayout(),
                  FormatColumnSpec(ParseColumnSpec(s(c.spec)), true));
        EXPECT_EQ(list.headerCtrl().isAutoSize(), c.autoSize);
    }
}

TEST(CXTListCtrlEx, AutoSizeKeepsAnAutoSizedModeOnceSet)
{
    TempProfile profile;
    TableListCtrl list;
    list.InitList();
    list.ApplyColumnSpec(s("Domain"));
    // Three unfrozen columns would not turn auto-size on by themselves, so finding it on shows
    // that the first spec's setting was kept.
    list.ApplyColumnSpec(s("A,B,C"));
    EXPECT_TRUE(list.headerCtrl().isAutoSize());
}

TEST(CXTListCtrlEx, SingleColumnFillsTheListWidth)
{
    CtrlFixture f("#:w40f,Domain:w80", 3);
    TableListCtrl& list = f.list;
    showList(list, 500, 200);
    // Room for a vertical scroll bar is held back from the column width, so its size in the
    // current style enters the expected value.
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    EXPECT_EQ(list.headerCtrl().sectionSize(0), 40);
    // The width of 80 from the spec gives way to what is left after the frame on both sides, the
    // scroll bar and the 40 of the frozen column.
    EXPECT_EQ(list.headerCtrl().sectionSize(1), 500 - 2 * list.frameWidth() - scrollBar - 40);
    list.resize(300, 200);
    EXPECT_EQ(list.headerCtrl().sectionSize(1), 300 - 2 * list.frameWidth() - scrollBar - 40);
}

TEST(CXTListCtrlEx, HiddenColumnStaysHiddenDespiteTheMinimumWidth)
{
    TempProfile profile;
    {
        TableListCtrl list;
        list.InitList();
        list.ApplyColumnSpec(s("Domain:w0,Note:w60,Other:w70"));
        EXPECT_EQ(list.headerCtrl().sectionSize(0), 0);
        EXPECT_EQ(list.headerCtrl().minimumColumnWidth(), 50);
    }
    // The list was destroyed at the end of the block, which is when the layout was written. The w0
    // has to come through both the save and the reload without being raised to the minimum of 50.
    const QString saved = appProfile().readString(s("List Ctrls"), s("Columns"));
    EXPECT_EQ(saved, s("Domain:w0,Note:w60,Other:w70"));
    TableListCtrl again;
    again.InitList();
    again.ApplyColumnSpec(saved);
    EXPECT_EQ(again.headerCtrl().sectionSize(0), 0);
}

TEST(CXTListCtrlEx, SelectionCommandIsSentOncePerNewlySelectedRow)
{
    CtrlFixture f("#,Domain", 5);
    TableListCtrl& list = f.list;
    FakeListFrame frame;
    // Watches the model during the whole test and aborts on a broken model rule, such as a wrong
    // row count or signal.
    QAbstractItemModelTester tester(&list.listModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.setSelectionCommand(33001);
    list.selectionModel()->select(list.listModel().index(2, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(frame.sent.size(), 1u);
    // SelectAll() returns 5 selected rows but sends only 4 more commands, since row 2 was already
    // selected. Together with the first that makes 5.
    EXPECT_EQ(list.SelectAll(), 5);
    EXPECT_EQ(frame.sent, std::vector<int>(5, 33001));
    // Deselecting a row sends nothing, so the count stays at 5.
    list.selectionModel()->select(list.listModel().index(1, 0),
                                  QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(frame.sent.size(), 5u);
    EXPECT_EQ(list.selectionNotices, 0);

    // With command 0 nothing goes to the frame and the control's own notice is used. Clearing
    // first makes the five rows newly selected again.
    list.setSelectionCommand(0);
    list.clearSelection();
    list.SelectAll();
    EXPECT_EQ(list.selectionNotices, 5);
}

TEST(CXTListCtrlEx, ReadsSelectedValuesInRowOrder)
{
    CtrlFixture f("#,Domain", 6);
    TableListCtrl& list = f.list;
    EXPECT_EQ(list.listModel().index(4, 0).data().toString(), s("5"));
    list.selectionModel()->select(list.listModel().index(4, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString text;
    // Captions are matched without regard to case: "domain" finds "Domain".
    EXPECT_TRUE(list.GetSelectedCellText(s("domain"), text));
    EXPECT_EQ(text, s("pad4.example"));
    list.selectionModel()->select(list.listModel().index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The single-value call succeeds only with one row selected; a second selected row makes it
    // fail.
    EXPECT_FALSE(list.GetSelectedCellText(s("domain"), text));
    QStringList values{s("old")};
    EXPECT_EQ(list.GetSelectedColumnValues(s("Domain"), values), 2);
    // Row 4 was selected before row 1, yet the values follow row order, and the earlier content
    // "old" is gone.
    EXPECT_EQ(values, (QStringList{s("pad1.example"), s("pad4.example")}));
    // An unknown caption is no error: the result holds an empty string per selected row, so it
    // still lines up with the selection.
    EXPECT_EQ(list.GetSelectedColumnValues(s("Status"), values), 2);
    EXPECT_EQ(values, (QStringList{QString(), QString()}));
}

TEST(CXTListCtrlEx, ControlsShareOneSectionAndTheLastDestroyedWins)
{
    TempProfile profile;
    appProfile().writeInt(s("List Ctrls"), s("Row Back Even"), 0x00AA00);
    // Held by pointer so that the test decides when each control is destroyed and therefore saves.
    auto first = std::make_unique<TableListCtrl>();
    auto second = std::make_unique<TableListCtrl>();
    // Before InitList() a control has its built-in colours. Red sits in the low byte, so 0x0000FF
    // is red.
    EXPECT_EQ(first->colours().special.text(), 0x0000FFu);
    first->InitList();
    second->InitList();
    EXPECT_EQ(first->GetSectionName(), s("List Ctrls"));
    EXPECT_EQ(first->colours().even.back(), 0x00AA00u);
    EXPECT_EQ(second->colours().even.back(), 0x00AA00u);
    // Loaded colours replace the red special text of a new control.
    EXPECT_EQ(first->colours().special.text(), 0u);

    first->colours().odd.set(0x111111, 0);
    second->colours().odd.set(0x222222, 0);
    first->ApplyColumnSpec(s("#:w70,Domain:w250"));
    second->ApplyColumnSpec(s("Domain:w90"));
    // Destroying the first control stores its columns; destroying the second later overwrites them
    // in the same section, along with the odd row colour.
    first.reset();
    EXPECT_EQ(appProfile().readString(s("List Ctrls"), s("Columns")), s("#:w70,Domain:w250"));
    second.reset();
    EXPECT_EQ(appProfile().readInt(s("List Ctrls"), s("Row Back Odd"), 0), 0x222222);
    EXPECT_EQ(appProfile().readString(s("List Ctrls"), s("Columns")), s("Domain:w90"));
}

TEST(CXTListCtrlEx, HeaderClicksAskTheControlToSortWithoutRecording)
{
    CtrlFixture f("#:w60,Domain:w200", 3);
    TableListCtrl& list = f.list;
    showList(list, 400, 200);
    CXTHeaderCtrlEx& header = list.headerCtrl();
    // Column 1 is already sorted ascending, so a click asks for descending. The second click asks
    // for the same again because the control does not record the request; had it done so, the
    // direction would have flipped.
    clickHeading(header, 1);
    clickHeading(header, 1);
    clickHeading(header, 0);
    header.runMenuCommand(int(HeaderMenuCommand::SortDescending), 0);
    header.runMenuCommand(int(HeaderMenuCommand::SortAscending), 1);
    const std::vector<std::pair<int, bool>> expected{
        {1, false}, {1, false}, {0, true}, {0, false}, {1, false}};
    EXPECT_EQ(list.sorts, expected);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_TRUE(list.sortAscending());
    // The control only passes the request on. Its rows stay where they were until the owner sorts
    // them.
    EXPECT_EQ(list.GetCellText(0, 1), s("pad0.example"));
}

TEST(CXTListCtrlEx, MenusAndDoubleClicksGoToTheFrame)
{
    CtrlFixture f("Domain", 0);
    TableListCtrl& list = f.list;
    FakeListFrame frame;
    frame.menus.push_back({156, {s("Look Up"), s("Remove")}});
    showList(list, 300, 200);
    // One event object serves three deliveries, so only the rows and the menu number differ
    // between them.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));

    list.setMenuResource(156);
    QCoreApplication::sendEvent(list.viewport(), &event); // no rows, no menu
    list.setRows(rowsOf(2));
    list.setMenuResource(0);
    // Now there are rows but the menu number is 0, which also shows nothing. Both conditions must
    // be met, as the third delivery proves.
    QCoreApplication::sendEvent(list.viewport(), &event);
    EXPECT_TRUE(frame.shownMenus.empty());
    list.setMenuResource(156);
    QCoreApplication::sendEvent(list.viewport(), &event);
    ASSERT_EQ(frame.shownMenus.size(), 1u);
    EXPECT_EQ(frame.shownMenus.front(), (QStringList{s("Look Up"), s("Remove")}));

    // Taken after the rows were set, since the double click has to land on an existing cell.
    const QPoint cell = list.visualRect(list.listModel().index(0, 0)).center();
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(frame.posted.empty());
    list.setDoubleClickCommand(32999);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(frame.posted, std::vector<int>{32999});
}

TEST(CXTListCtrlEx, HeaderMenuNeverOffersColumns)
{
    TempProfile profile;
    TableListCtrl list;
    list.InitList();
    list.ApplyColumnSpec(s("Domain"));
    std::unique_ptr<QMenu> menu = list.headerCtrl().CreateColumnMenu(0);
    ASSERT_NE(menu, nullptr);
    // "-" stands for a separator. Sorting and alignment are offered, but no entry for choosing
    // columns.
    EXPECT_EQ(MenuTexts(*menu),
              (QStringList{s("Sort Ascending"), s("Sort Descending"), s("-"), s("Alignment")}));
}

TEST(CXTListCtrlEx, ThemeComesFromTheFrame)
{
    TempProfile profile;
    TableListCtrl list;
    // With no frame to ask, the control falls back to theme 7.
    EXPECT_EQ(list.ApplyTheme(), 7);
    FakeListFrame frame;
    frame.theme = 3;
    // The frame exists by now, so InitList() picks up its theme 3 and hands it to the header.
    list.InitList();
    EXPECT_EQ(list.headerCtrl().theme(), 3);
}
