/*
 * Tests how a view's columns are chosen, from the text that stores them to the dialog that edits
 * them and the list that uses them. A column text is a comma-separated list of names, each with an
 * optional width and lock mark. The dialog reads it into a grid and an order list, and on OK joins
 * both back into one text. Some tests drive a dialog object directly; others run the code that
 * opens it modally, and they set up the answer beforehand. The last test goes through the main
 * frame's commands.
 */
#include "MainFrameFixture.h"
#include "ViewsTestSupport.h"

#include "platform/RegistryProfile.h"
#include "shell/CommandRegistry.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/CDragAndDropListBox.h"
#include "views/domainlist/CSetupDomainColumnsDlg.h"
#include "views/domainlist/DomainViewTable.h"
#include "views/domainlist/SetupDomainViewColumns.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using DomainColumnSetupTest = ViewsTest;

// Serves as the view's name in the table, as the dialog's group name and as the profile section
// that holds its columns.
const QString kCustomA = QStringLiteral("Custom View - A");

// The position found is used directly as an index, so the view must be one that the table
// contains.
QString defaultColumns(const QString& view)
{
    return QString::fromUtf16(DomainViewTable()[size_t(FindDomainView(view))].defaultColumns);
}

// Reads the entries from top to bottom, which is the order OK writes them in, apart from "#" being
// moved to the front.
QStringList orderEntries(const CSetupDomainColumnsDlg& dialog)
{
    QStringList entries;
    for (int i = 0; i < dialog.orderList().count(); ++i)
        entries << dialog.orderList().item(i)->text();
    return entries;
}

/// The dialog as the list opens it for "Custom View - A" with its default columns.
struct OpenedDialog
{
    // The texts are set before OnInitDialog because it builds the grid and the order list from
    // them. The columns text says what is shown, and the offered text adds rows for columns that
    // are not.
    explicit OpenedDialog(const QString& columns = defaultColumns(kCustomA))
    {
        dialog.displayGroupName = kCustomA;
        dialog.columnText = columns;
        dialog.offeredColumnsText = GetDomainColumnCatalogSpec();
        dialog.OnInitDialog();
    }
    // Null means that the column has no grid row. Case is ignored, so "LookedUp" and "Lookedup"
    // reach the same row.
    QTreeWidgetItem* row(const char* name) { return dialog.findColumnRow(QString::fromUtf8(name)); }

    CSetupDomainColumnsDlg dialog;
};

// A name without a size gets 120. A width of 0, one that is not a number or one above 16000 falls
// back to 50, so 16000 passes and 16001 does not. A trailing "f" locks the column, and blanks
// around the size are ignored.
TEST(ParseColumnSizingTest, ReadsWidthAndLock)
{
    const struct
    {
        const char* item;
        int width;
        bool locked;
    } cases[] = {
        {"Owner", 120, false},       {"Owner:w110", 110, false},     {"#:w70f", 70, true},
        {"Owner: w90 ", 90, false},  {"Owner:w0", 50, false},        {"Owner:wabc", 50, false},
        {"Owner:w16001", 50, false}, {"Owner:w16000", 16000, false}, {"Owner:120", 120, false},
    };
    for (const auto& c : cases) {
        // Both start at values that most cases do not expect, so a result left unwritten would
        // show.
        int width = 0;
        bool locked = true;
        ParseColumnSizing(QString::fromUtf8(c.item), width, locked);
        EXPECT_EQ(width, c.width) << c.item;
        EXPECT_EQ(locked, c.locked) << c.item;
    }
}

TEST_F(DomainColumnSetupTest, GridShowsTheViewsColumnsAndTheOfferedOnes)
{
    OpenedDialog open;
    const struct
    {
        const char* name;
        bool shown;
        const char* width;
        bool locked;
    } rows[] = {
        {"#", true, "70", true},
        {"Lookedup", true, "130", false}, // names compare ignoring case
        {"Owner", true, "120", false},
        {"Registry Expiry", true, "120", false},
        {"Registrar Expiry", false, "110", false}, // from the offered columns
    };
    for (const auto& r : rows) {
        QTreeWidgetItem* row = open.row(r.name);
        ASSERT_NE(row, nullptr) << r.name;
        EXPECT_EQ(row->checkState(CSetupDomainColumnsDlg::ShowColumn) == Qt::Checked, r.shown)
            << r.name;
        EXPECT_EQ(row->text(CSetupDomainColumnsDlg::WidthColumn), QString::fromUtf8(r.width));
        EXPECT_EQ(row->checkState(CSetupDomainColumnsDlg::LockColumn) == Qt::Checked, r.locked);
        // Bold marks a change made since the dialog opened, so no row may have it yet, not even
        // the shown ones.
        EXPECT_FALSE(row->font(CSetupDomainColumnsDlg::NameColumn).bold()) << r.name;
    }
    // In neither text: no row.
    EXPECT_EQ(open.row("Address"), nullptr);
    EXPECT_EQ(open.row("Owner Country"), nullptr);
    // "#" is the first row under the first group; groups with a shown column are open.
    QTreeWidget& grid = open.dialog.grid();
    EXPECT_EQ(grid.topLevelItem(0)->child(0)->text(0), QStringLiteral("#"));
    EXPECT_TRUE(open.row("Owner")->parent()->isExpanded());
    EXPECT_EQ(orderEntries(open.dialog),
              (QStringList{"#", "Domain", "Owner", "Registry Expiry", "LookedUp"}));
    EXPECT_EQ(open.dialog.windowTitle(), QStringLiteral("Setup Columns [Custom View - A]"));
}

TEST_F(DomainColumnSetupTest, CheckingAColumnListsAndBoldsIt)
{
    OpenedDialog open;
    QTreeWidgetItem* expiry = open.row("Registrar Expiry");
    ASSERT_NE(expiry, nullptr);
    // Set from code, yet the dialog reacts as it would to a click: the column joins the end of the
    // order list and its name turns bold.
    expiry->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Checked);
    EXPECT_EQ(orderEntries(open.dialog).last(), QStringLiteral("Registrar Expiry"));
    EXPECT_TRUE(expiry->font(CSetupDomainColumnsDlg::NameColumn).bold());
    // Back in the state it had on opening, so the bold goes too. Bold compares with the opening
    // state and does not mean that the column is shown.
    expiry->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Unchecked);
    EXPECT_FALSE(orderEntries(open.dialog).contains(QStringLiteral("Registrar Expiry")));
    EXPECT_FALSE(expiry->font(CSetupDomainColumnsDlg::NameColumn).bold());

    // Unchecking a shown column drops it and flags the change; the lock of a
    // hidden column does not move.
    QTreeWidgetItem* owner = open.row("Owner");
    owner->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Unchecked);
    EXPECT_TRUE(owner->font(CSetupDomainColumnsDlg::NameColumn).bold());
    EXPECT_FALSE(orderEntries(open.dialog).contains(QStringLiteral("Owner")));
    // The dialog takes the tick back at once, as Owner was hidden just above.
    owner->setCheckState(CSetupDomainColumnsDlg::LockColumn, Qt::Checked);
    EXPECT_EQ(owner->checkState(CSetupDomainColumnsDlg::LockColumn), Qt::Unchecked);

    // "#" cannot be hidden.
    QTreeWidgetItem* number = open.row("#");
    number->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Unchecked);
    EXPECT_EQ(number->checkState(CSetupDomainColumnsDlg::ShowColumn), Qt::Checked);
    EXPECT_TRUE(orderEntries(open.dialog).contains(QStringLiteral("#")));
}

TEST_F(DomainColumnSetupTest, OkWritesTheOrderWithTheRowNumberFirst)
{
    OpenedDialog open;
    // "#" dragged to the bottom, a width edited, a lock set.
    CDragAndDropListBox& order = open.dialog.orderList();
    // takeItem removes the entry from the list and hands it to the caller, and addItem gives it
    // back at the end. "#" is then last in the list, yet OK must still write it first.
    order.addItem(order.takeItem(0));
    open.row("Owner")->setText(CSetupDomainColumnsDlg::WidthColumn, QStringLiteral("140"));
    open.row("Owner")->setCheckState(CSetupDomainColumnsDlg::LockColumn, Qt::Checked);
    // Text that is not a number is accepted in the cell and written as w0, which ParseColumnSizing
    // reads as 50.
    open.row("LookedUp")->setText(CSetupDomainColumnsDlg::WidthColumn, QStringLiteral("wide"));
    open.dialog.autoFitBox().setChecked(true);
    open.dialog.OnOK();
    // Owner carries both edits as w140f: the new width, then "f" for the lock. Domain and Registry
    // Expiry keep the widths they opened with.
    EXPECT_EQ(open.dialog.columnText,
              QStringLiteral("#:w70f,Domain:w200,Owner:w140f,Registry Expiry:w120,LookedUp:w0"));
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Auto Fit Columns"), 0), 1);

    // A text without "#" and "Domain" still opens with both; neither has a
    // grid row (no text offers them), so "Domain" is left out and "#" comes back.
    OpenedDialog bare(QStringLiteral("Owner:w100"));
    EXPECT_EQ(orderEntries(bare.dialog), (QStringList{"Domain", "#", "Owner"}));
    EXPECT_EQ(bare.row("Domain"), nullptr);
    bare.dialog.OnOK();
    EXPECT_EQ(bare.dialog.columnText, QStringLiteral("#:w70f,Owner:w100"));
}

TEST_F(DomainColumnSetupTest, ControlsFollowTheDialogsSize)
{
    OpenedDialog open;
    CSetupDomainColumnsDlg& dialog = open.dialog;
    // Shown first because Qt holds back resize events for a hidden widget, and the controls would
    // not be moved.
    dialog.show();
    dialog.resize(790, 570);
    // Lets the first resize take effect before the positions are recorded as the base for
    // comparison.
    QCoreApplication::processEvents();
    const QRect grid = dialog.grid().geometry();
    const QRect order = dialog.orderList().geometry();
    const QRect box = dialog.autoFitBox().geometry();
    const QRect reset = dialog.resetButton().geometry();
    const QRect label = dialog.groupLabel().geometry();
    dialog.resize(890, 620); // 100 wider, 50 higher
    QCoreApplication::processEvents();
    // The extra 100 of width is shared: the grid grows by 90, and the order list moves right by 90
    // and grows by the other 10. Both take the full 50 of height, while the controls below them
    // only move down.
    EXPECT_EQ(dialog.grid().geometry(), grid.adjusted(0, 0, 90, 50));
    EXPECT_EQ(dialog.orderList().geometry(), order.adjusted(90, 0, 100, 50));
    EXPECT_EQ(dialog.autoFitBox().geometry(), box.adjusted(0, 50, 100, 50));
    EXPECT_EQ(dialog.resetButton().geometry(), reset.translated(100, 50));
    EXPECT_EQ(dialog.groupLabel().geometry(), label.adjusted(0, 0, 100, 0));
}

TEST_F(DomainColumnSetupTest, AnAmpersandShowsOnceAndResetAsksForTheDefaults)
{
    CSetupDomainColumnsDlg ampersand;
    ampersand.displayGroupName = QStringLiteral("Sales & Leads");
    ampersand.OnInitDialog();
    EXPECT_EQ(ampersand.groupLabel().text(), QStringLiteral("Display Group: Sales & Leads"));
    EXPECT_EQ(ampersand.windowTitle(), QStringLiteral("Setup Columns [Sales & Leads]"));
    // Without a group name the title has no brackets at all.
    CSetupDomainColumnsDlg unnamed;
    unnamed.OnInitDialog();
    EXPECT_EQ(unnamed.windowTitle(), QStringLiteral("Setup Columns"));

    // "Reset to Defaults" for a view that is not shown stores its default columns.
    WriteProfileString(kCustomA, QStringLiteral("Columns"), QStringLiteral("#:w70f,Owner:w90"));
    // The answer is set up before the call, which returns only once the dialog is closed. Clicking
    // reset is enough to close it, and the call then reports true.
    AnswerNextModal<CSetupDomainColumnsDlg>(
        [](CSetupDomainColumnsDlg& dialog) { dialog.resetButton().click(); });
    EXPECT_TRUE(SetupDomainViewColumns(kCustomA));
    EXPECT_EQ(GetProfileString(kCustomA, QStringLiteral("Columns"), QString()),
              defaultColumns(kCustomA));
    // Cancel writes nothing.
    AnswerNextModal<CSetupDomainColumnsDlg>(
        [](CSetupDomainColumnsDlg& dialog) { dialog.reject(); });
    EXPECT_FALSE(SetupDomainViewColumns(kCustomA));
}

using CustomViewCommandsTest = MainFrameFixture;

// Compares the two outcomes of OK: for a view that is not shown only its profile entry changes,
// while for the shown view the list itself is rebuilt.
TEST_F(CustomViewCommandsTest, ColumnsOfAViewNotShownAndOfTheShownList)
{
    // View B is not shown: its columns are written, the list keeps its own.
    const QString shownBefore = frame->findChild<CDomainListView*>()->GetColumnLayout(false);
    AnswerNextModal<CSetupDomainColumnsDlg>([](CSetupDomainColumnsDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Setup Columns [Custom View - B]"));
        dialog.findColumnRow(QStringLiteral("Admin Email"))
            ->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Unchecked);
        dialog.OnOK();
    });
    trigger(32840);
    // Only Admin Email is gone; the remaining columns keep their order, widths and lock.
    EXPECT_EQ(
        GetProfileString(QStringLiteral("Custom View - B"), QStringLiteral("Columns"), QString()),
        QStringLiteral("#:w70f,Domain:w200,Registrar:w120,LookedUp:w130"));
    CDomainListView* list = frame->findChild<CDomainListView*>();
    EXPECT_EQ(list->GetColumnLayout(false), shownBefore);

    // View A shown: the list takes the new columns at once.
    trigger(DomainViewCommand::CustomA);
    // The later checks read the list, so they mean something only if it has really switched to
    // this view.
    ASSERT_EQ(list->GetSectionName(), kCustomA);
    AnswerNextModal<CSetupDomainColumnsDlg>([](CSetupDomainColumnsDlg& dialog) {
        dialog.findColumnRow(QStringLiteral("Owner"))
            ->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Unchecked);
        dialog.OnOK();
    });
    trigger(32839);
    EXPECT_FALSE(list->GetColumnLayout(false).contains(QStringLiteral("Owner")));
    // With false the layout holds bare names: it starts "#,Domain", where the stored text would
    // start "#:w70f".
    EXPECT_TRUE(list->GetColumnLayout(false).startsWith(QStringLiteral("#,Domain")));
}

} // namespace
