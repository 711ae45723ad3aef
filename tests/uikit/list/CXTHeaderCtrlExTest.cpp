/*
 * Tests the column header as part of a real list view, since widths, alignment and captions only
 * have meaning with columns behind them. A column spec such as "#:w70f" gives a caption, a width
 * of 70 and an "f" for frozen; it is applied on the way in and written out again when the layout
 * is saved. Menu commands, mouse drags and theme messages go in, and the tests read the result
 * from the header, the view's model or the profile store.
 */
#include "ListTestSupport.h"

#include "uikit/list/CXTHeaderCtrlEx.h"
#include "uikit/list/ListCommandIds.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Goes down into submenus and returns the checked texts in menu order. An entry that opens a
// submenu is not reported itself, only what is checked inside it.
QStringList checkedItems(const QMenu& menu)
{
    QStringList checked;
    for (const QAction* action : menu.actions()) {
        if (action->menu())
            checked << checkedItems(*action->menu());
        else if (action->isChecked())
            checked << action->text();
    }
    return checked;
}

// Member order matters: the profile is built before the view and destroyed after it, and the
// header reference can only be bound once the view exists. The spec is applied in the constructor
// body, when all three are ready.
struct HeaderFixture
{
    HeaderFixture() { view.ApplyColumnLayout(s("#:w70f,Domain:w200,Registrar:w100")); }
    TempProfile profile;
    TableListView view;
    CXTHeaderCtrlEx& header = view.headerCtrl();
};

} // namespace

TEST(CXTHeaderCtrlEx, MenuChecksTheSortDirectionOfTheSortedColumnOnly)
{
    HeaderFixture f;
    // The fixture has columns 0 to 2, so 3 and -1 are just outside on either side and give no
    // menu.
    EXPECT_EQ(f.header.CreateColumnMenu(3), nullptr);
    EXPECT_EQ(f.header.CreateColumnMenu(-1), nullptr);
    EXPECT_EQ(checkedItems(*f.header.CreateColumnMenu(1)), QStringList{s("Align Left")});

    f.header.setSortState(1, false);
    EXPECT_EQ(checkedItems(*f.header.CreateColumnMenu(1)),
              (QStringList{s("Sort Descending"), s("Align Left")}));
    // Column 1 carries the sort, so the menu of column 2 must show no direction.
    EXPECT_EQ(checkedItems(*f.header.CreateColumnMenu(2)), QStringList{s("Align Left")});
    f.header.setSortState(1, true);
    EXPECT_EQ(checkedItems(*f.header.CreateColumnMenu(1)),
              (QStringList{s("Sort Ascending"), s("Align Left")}));
}

TEST(CXTHeaderCtrlEx, AlignmentCommandsSetTheColumnsAlignment)
{
    HeaderFixture f;
    // One row is needed so that a cell exists whose alignment can be read.
    f.view.setRows({{s("1"), s("a.example"), s("Reg")}});
    const std::pair<HeaderMenuCommand, Qt::Alignment> cases[] = {
        {HeaderMenuCommand::AlignRight, Qt::AlignRight},
        {HeaderMenuCommand::AlignCenter, Qt::AlignHCenter},
        {HeaderMenuCommand::AlignLeft, Qt::AlignLeft},
    };
    for (const auto& [command, alignment] : cases) {
        SCOPED_TRACE(int(command));
        std::unique_ptr<QMenu> menu = f.header.CreateColumnMenu(2);
        FindCommand(*menu, int(command))->trigger();
        EXPECT_EQ(f.view.listModel().columnAlignment(2), alignment);
        // The header command sets only the horizontal part; the model adds vertical centring when
        // a cell asks.
        EXPECT_EQ(f.view.listModel().index(0, 2).data(Qt::TextAlignmentRole).toInt(),
                  int(alignment | Qt::AlignVCenter));
        // The menu is created anew because the check marks are being tested as set at creation,
        // from the alignment now in force.
        EXPECT_TRUE(FindCommand(*f.header.CreateColumnMenu(2), int(command))->isChecked());
    }
    EXPECT_EQ(f.view.listModel().columnAlignment(1), Qt::AlignLeft);
}

TEST(CXTHeaderCtrlEx, FrozenColumnsCannotBeResizedByTheUser)
{
    HeaderFixture f;
    EXPECT_EQ(f.header.sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(f.header.sectionResizeMode(1), QHeaderView::Interactive);
    // The given set replaces the old one: column 0, frozen by the spec, becomes resizable again.
    f.header.setFrozenColumns({2});
    EXPECT_EQ(f.header.sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(f.header.sectionResizeMode(2), QHeaderView::Fixed);
}

TEST(CXTHeaderCtrlEx, UserDragsStopAtTheMinimumWidthAndSkipFrozenColumns)
{
    struct Case
    {
        int minimum;
        int column;
        int expected;
    };
    // Columns: "#" 70 frozen, "Domain" 200; each drag pulls the right edge to 20.
    const Case cases[] = {{0, 1, 21}, {50, 1, 50}, {0, 0, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum * 10 + c.column);
        HeaderFixture f;
        f.header.setMinimumColumnWidth(c.minimum);
        f.view.resize(500, 200);
        f.view.show();
        // Section positions are read below and the events depend on them, so the window has to be
        // shown and laid out first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.view));
        // Header views receive their mouse input on the viewport, so the events are sent there and
        // the coordinates are relative to it.
        QWidget* target = f.header.viewport();
        const int edge =
            f.header.sectionViewportPosition(c.column) + f.header.sectionSize(c.column) - 1;
        const int y = f.header.height() / 2;
        const int to = f.header.sectionViewportPosition(c.column) + 20;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(edge, y),
                          target->mapToGlobal(QPointF(edge, y)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // A move event names no button of its own; the held left button appears only in the button
        // state, and that is what makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to, y), target->mapToGlobal(QPointF(to, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to, y),
                            target->mapToGlobal(QPointF(to, y)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &move);
        QCoreApplication::sendEvent(target, &release);
        EXPECT_EQ(f.header.sectionSize(c.column), c.expected);
    }
}

TEST(CXTHeaderCtrlEx, AutoSizeSharesTheWidthLeftByFrozenColumns)
{
    HeaderFixture f;
    f.header.autoSizeColumns(470);
    EXPECT_EQ(f.header.sectionSize(1), 200); // auto-size is off
    f.header.setAutoSize(true);
    // 470 less the frozen 70 leaves 400, shared by two columns at 200 each. With 600 the share is
    // (600 - 70) / 2 = 265.
    f.header.autoSizeColumns(470);
    EXPECT_EQ(f.header.sectionSize(0), 70);
    EXPECT_EQ(f.header.sectionSize(1), 200);
    EXPECT_EQ(f.header.sectionSize(2), 200);
    f.header.autoSizeColumns(600);
    EXPECT_EQ(f.header.sectionSize(1), 265);
    EXPECT_EQ(f.header.sectionSize(2), 265);
    // A share no larger than the minimum width changes nothing.
    f.header.setMinimumColumnWidth(50);
    // (170 - 70) / 2 = 50, which is equal to the minimum and not above it, so the widths from the
    // previous call stay.
    f.header.autoSizeColumns(170);
    EXPECT_EQ(f.header.sectionSize(1), 265);
}

TEST(CXTHeaderCtrlEx, SavesTheSpecOnlyIntoItsOwnSection)
{
    HeaderFixture f;
    ProfileStore& store = *ProfileRegistry::application();
    // No section has been set yet, so the save must not end up in the "List View" section.
    f.header.SaveColumnLayout();
    EXPECT_FALSE(store.contains(s("List View"), s("Columns")));
    // A width of 0 hides the column, and it has to be saved as w0 for the column to stay hidden
    // after a reload.
    f.header.resizeSection(2, 0);
    f.header.SetProfileSection(s("Pane"));
    f.header.SaveColumnLayout();
    EXPECT_EQ(store.readString(s("Pane"), s("Columns")), s("#:w70f,Domain:w200,Registrar:w0"));
}

TEST(CXTHeaderCtrlEx, CaptionsAreReadBackToTwoHundredFiftyFiveCharacters)
{
    TempProfile profile;
    TableListView view;
    view.ApplyColumnLayout(QString(300, QLatin1Char('c')) + s(":w40"));
    QString title;
    ASSERT_TRUE(view.headerCtrl().GetColumnTitle(0, title));
    EXPECT_EQ(title.size(), 255);
}

TEST(CXTHeaderCtrlEx, ThemeMessageInstallsTheThemeOrTheAliasTheme)
{
    HeaderFixture f;
    ProfileStore& store = *ProfileRegistry::application();
    // An alias is stored under "AKA-" followed by the caption. Surrounding spaces are trimmed, and
    // an alias of spaces only counts as none, so "Registrar" keeps its own caption.
    store.writeString(s("Settings"), s("AKA-Domain"), s("  Name  "));
    store.writeString(s("Settings"), s("AKA-Registrar"), s("   "));

    EXPECT_EQ(f.header.OnControlThemeMessage(7), 0);
    EXPECT_EQ(f.header.theme(), 7);
    EXPECT_FALSE(f.header.usesAliasTheme());
    EXPECT_EQ(f.header.displayCaption(1), s("Domain"));

    f.header.setAliasThemeSwitch(true);
    // The theme message is sent again after the switch is set, as it is the message that chooses
    // between the plain and the alias theme.
    f.header.OnControlThemeMessage(7);
    EXPECT_TRUE(f.header.usesAliasTheme());
    EXPECT_EQ(f.header.displayCaption(1), s("Name"));
    EXPECT_EQ(f.header.displayCaption(2), s("Registrar"));
    EXPECT_EQ(f.header.displayCaption(0), s("#"));
    // The alias theme paints without trouble.
    f.view.resize(400, 200);
    EXPECT_FALSE(f.view.grab().isNull());

    // Setting a theme directly ends the alias theme even though the switch is still on.
    f.header.setTheme(7);
    EXPECT_FALSE(f.header.usesAliasTheme());
}
