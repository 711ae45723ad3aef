/*
 * Checks the dialogs for list columns and for colours and fonts by calling their handlers
 * directly, without showing them. Each dialog is given its section and other inputs first, then
 * OnInitDialog fills the controls, edits follow, and OnOK delivers the result. The columns dialog
 * hands back a spec string, while the colours dialog writes to its profile section, from which a
 * list loads its look again. Two small fixtures bundle each dialog with a temporary profile.
 */
#include "ListTestSupport.h"

#include "uikit/list/CListColSetupDlg.h"
#include "uikit/list/CListCtrlVisualSetupDlg.h"
#include "uikit/list/ColourPickerButton.h"
#include "uikit/list/ListCommandIds.h"

#include "foundation/FontSettings.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

/// The check list as "title" or "[title]" for a ticked entry, with "!"
/// after an entry that cannot be unticked.
QStringList entries(const CListColSetupDlg& dialog)
{
    QStringList out;
    for (int i = 0; i < dialog.checkList().count(); ++i) {
        const QListWidgetItem* entry = dialog.checkList().item(i);
        QString text = entry->checkState() == Qt::Checked ? QLatin1Char('[') + entry->text() + QLatin1Char(']')
                                                          : entry->text();
        // The mark goes outside the brackets, so a ticked entry that cannot be unticked reads
        // "[Custom]!".
        if (!(entry->flags() & Qt::ItemIsUserCheckable))
            text += QLatin1Char('!');
        out << text;
    }
    return out;
}

struct ColumnsDialog
{
    // Leaves OnInitDialog to the test, so that more can be set before the controls are filled,
    // such as copy mode.
    ColumnsDialog(const char* spec, const char* catalogue)
    {
        dialog.setSpec(s(spec));
        dialog.setCatalogue(s(catalogue));
        dialog.setSection(s("List View"));
    }
    /// Selects an entry, gives it a width text, and moves on to entry 0 so
    /// that the width is committed.
    void setWidth(int row, const char* width)
    {
        // The row should not be 0: the width is committed by the selection moving on, and this
        // helper always moves on to entry 0.
        dialog.selectEntry(row);
        dialog.widthEdit().setText(s(width));
        dialog.selectEntry(0);
    }
    TempProfile profile;
    CListColSetupDlg dialog;
};

// Domain is 200 wide here but 250 in the specs below, so a result shows which of the two a width
// came from.
const char* const kCatalogue = "#:w70,Domain:w200,Registrar:w150";

} // namespace

TEST(CListColSetupDlg, ListsTheSpecTickedThenTheRestOfTheCatalogueOnce)
{
    // The catalogue names Write Protect twice in different case. It is listed once, in its first
    // spelling, so names are compared without regard to case. Custom is missing from the
    // catalogue, which is why it is marked as fixed.
    ColumnsDialog d("#:w70,Domain:w250,Custom:w80",
                    "#:w70,Domain:w250,Write Protect:w60,Registrar:w150,WRITE PROTECT:w60");
    d.dialog.OnInitDialog();
    EXPECT_EQ(entries(d.dialog), (QStringList{s("[#]"), s("[Domain]"), s("[Custom]!"),
                                              s("Write Protect"), s("Registrar")}));
    EXPECT_EQ(d.dialog.windowTitle(), s("Setup Columns [List View]"));
    EXPECT_EQ(d.dialog.checkList().currentRow(), 0);
    EXPECT_EQ(d.dialog.widthEdit().text(), s("70"));
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for every
    // control here, since the dialog is never shown.
    EXPECT_FALSE(d.dialog.widthEdit().isHidden());

    // A column the catalogue lacks cannot be unticked and stays.
    d.dialog.setEntryTicked(2, false);
    d.dialog.selectEntry(2);
    d.dialog.OnOK();
    EXPECT_EQ(d.dialog.spec(), s("#:w70,Domain:w250,Custom:w80"));
}

TEST(CListColSetupDlg, EditsTheSpecThroughItsHandlers)
{
    struct Case
    {
        const char* name;
        std::function<void(ColumnsDialog&)> edit;
        const char* spec;
    };
    // Rows in these edits count the check list: 0 is #, 1 is Domain, 2 is Registrar, which starts
    // unticked because the spec lacks it. Width 0 keeps a column in the spec as w0, while
    // unticking takes it out.
    const Case cases[] = {
        {"ticking a column selects it and appends it at its catalogue width",
         [](ColumnsDialog& d) { d.dialog.setEntryTicked(2, true); },
         "#:w70,Domain:w250,Registrar:w150"},
        {"unticking a column removes it once the selection moves on",
         [](ColumnsDialog& d) {
             d.dialog.setEntryTicked(1, false);
             d.dialog.selectEntry(0);
         },
         "#:w70"},
        {"a width of 0 hides the column", [](ColumnsDialog& d) { d.setWidth(1, "0"); },
         "#:w70,Domain:w0"},
        {"an empty width takes the catalogue's", [](ColumnsDialog& d) { d.setWidth(1, ""); },
         "#:w70,Domain:w200"},
        {"a width that is no number is 0", [](ColumnsDialog& d) { d.setWidth(1, "wide"); },
         "#:w70,Domain:w0"},
        {"freezing a column",
         [](ColumnsDialog& d) {
             d.dialog.selectEntry(1);
             d.dialog.freezeBox().setChecked(true);
         },
         "#:w70,Domain:w250f"},
        {"moving the last ticked column up swaps it with the one above",
         [](ColumnsDialog& d) {
             // Ticking also selects the entry, so OnMoveUp acts on Registrar without a separate
             // selection.
             d.dialog.setEntryTicked(2, true);
             d.dialog.OnMoveUp();
         },
         "#:w70,Registrar:w150,Domain:w250"},
        {"moving a column down past an unticked one keeps the order",
         [](ColumnsDialog& d) {
             // Domain trades places with the unticked Registrar. The spec lists ticked entries
             // only, so it comes out the same.
             d.dialog.selectEntry(1);
             d.dialog.OnMoveDown();
         },
         "#:w70,Domain:w250"},
        {"moving the first column up does nothing",
         [](ColumnsDialog& d) { d.dialog.OnMoveUp(); }, "#:w70,Domain:w250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no edit carries over to the next.
        ColumnsDialog d("#:w70,Domain:w250", kCatalogue);
        d.dialog.OnInitDialog();
        c.edit(d);
        // OnOK also has to commit what is pending on the selected entry: the freeze case, for one,
        // never moves the selection on after its change.
        d.dialog.OnOK();
        EXPECT_EQ(d.dialog.spec(), s(c.spec));
        EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
    }
}

TEST(CListColSetupDlg, AHiddenColumnShowsWidthZeroWhenSelectedAgain)
{
    ColumnsDialog d("#:w70,Domain:w250", kCatalogue);
    d.dialog.OnInitDialog();
    // Leaves entry 0 selected, so the next line really selects the column again and refills the
    // width field.
    d.setWidth(1, "0");
    d.dialog.selectEntry(1);
    EXPECT_EQ(d.dialog.widthEdit().text(), s("0"));
    d.dialog.selectEntry(2);
    EXPECT_EQ(d.dialog.widthEdit().text(), QString()); // not ticked: no width
    d.dialog.OnOK();
    EXPECT_EQ(d.dialog.spec(), s("#:w70,Domain:w0"));

    // Applied to a list, the column is there but hidden, and stays so.
    ScopedUiFakes fakes;
    TableListView view;
    view.ApplyColumnLayout(d.dialog.spec());
    EXPECT_EQ(view.horizontalHeader()->sectionSize(1), 0);
    // The layout read back from the view still names Domain with width 0. Dropping hidden columns
    // here would lose them at the next save.
    EXPECT_EQ(view.GetColumnLayout(true), s("#:w70,Domain:w0"));
}

TEST(CListColSetupDlg, CopyModeHidesTheWidthControls)
{
    ColumnsDialog d("#:w70,Domain:w250", kCatalogue);
    // Set before OnInitDialog, as the title and prompt checked below depend on the mode.
    d.dialog.setUpForCopy();
    d.dialog.OnInitDialog();
    EXPECT_EQ(d.dialog.windowTitle(), s("Select Columns To Copy [List View]"));
    EXPECT_EQ(d.dialog.promptLabel().text(), s("Please select the columns you want to copy."));
    EXPECT_TRUE(d.dialog.widthEdit().isHidden());
    EXPECT_TRUE(d.dialog.widthLabel().isHidden());
    EXPECT_TRUE(d.dialog.freezeBox().isHidden());
}

TEST(CListColSetupDlg, KeepsItsPlacement)
{
    ColumnsDialog d("Domain", "Domain");
    d.dialog.OnInitDialog();
    d.dialog.reject();
    // The dialog was rejected, so the placement is stored on cancel as well. It goes to the
    // dialog's own section, not to that of the list.
    EXPECT_FALSE(appProfile().readString(s("ListColumnSetupDlg"), s("WindowPlacement")).isEmpty());
}

namespace {

struct ColoursDialog
{
    explicit ColoursDialog(bool special = false)
    {
        dialog.setSection(s("List View"));
        dialog.setSpecialRows(special);
    }
    // The default of -1 tells a key that was never written from a stored 0, which is black.
    int stored(const char* key, int missing = -1)
    {
        return appProfile().readInt(s("List View"), s(key), missing);
    }
    TempProfile profile;
    CListCtrlVisualSetupDlg dialog;
};

} // namespace

TEST(CListCtrlVisualSetupDlg, OpensOnTheDefaultsOfAnEmptySection)
{
    ColoursDialog d;
    d.dialog.OnInitDialog();
    EXPECT_EQ(d.dialog.windowTitle(), s("Colors & Fonts (List View)"));
    EXPECT_EQ(d.dialog.oddTextPicker().colour(), 0u);
    EXPECT_EQ(d.dialog.evenTextPicker().colour(), 0u);
    EXPECT_EQ(d.dialog.oddBackPicker().colour(), 0xFFEBEBu);
    EXPECT_EQ(d.dialog.evenBackPicker().colour(), 0xFFFFFFu);
    EXPECT_EQ(d.dialog.specialBackPicker().colour(), 0xEBEBFFu);
    EXPECT_TRUE(d.dialog.specialGroup().isHidden());
    // Items count from 0 but rows from 1, so item 0 is the first, odd row and item 7 the eighth,
    // even one.
    ASSERT_EQ(d.dialog.previewList().topLevelItemCount(), 40);
    EXPECT_EQ(d.dialog.previewList().topLevelItem(0)->text(1), s("Odd Row"));
    EXPECT_EQ(d.dialog.previewList().topLevelItem(7)->text(1), s("Even Row"));

    // Cancel writes nothing.
    d.dialog.reject();
    // An empty section also shows that opening the dialog does not write the defaults it displays.
    EXPECT_TRUE(appProfile().keyNames(s("List View")).isEmpty());
}

TEST(CListCtrlVisualSetupDlg, PreviewShowsChosenColoursAndSpecialRows)
{
    ColoursDialog d(true);
    d.dialog.OnInitDialog();
    EXPECT_FALSE(d.dialog.specialGroup().isHidden());
    const QTreeWidget& preview = d.dialog.previewList();
    // Item 7 was an even row without special rows. Now items 7 and 10 are special, and the even
    // and odd pattern resumes at item 11.
    EXPECT_EQ(preview.topLevelItem(7)->text(1), s("Special Row"));
    EXPECT_EQ(preview.topLevelItem(10)->text(1), s("Special Row"));
    EXPECT_EQ(preview.topLevelItem(11)->text(1), s("Even Row"));

    d.dialog.oddBackPicker().chooseColour(0x00FF00);
    d.dialog.specialTextPicker().chooseColour(0x0000FF);
    // The preview has changed before OnOK, so it follows the pickers and not the profile.
    EXPECT_EQ(preview.topLevelItem(0)->background(1).color(), QColor(0, 255, 0));
    // Pickers take COLORREF values: 0x0000FF has its set byte in the red position, so the text
    // turns red, not blue.
    EXPECT_EQ(preview.topLevelItem(8)->foreground(0).color(), QColor(255, 0, 0));
    d.dialog.OnOK();
    EXPECT_EQ(d.stored("Row Back Odd"), 0x00FF00);
    EXPECT_EQ(d.stored("Row Text Special"), 0x0000FF);
}

TEST(CListCtrlVisualSetupDlg, AFontAloneKeepsTheColoursAndTakesTheOddTextColour)
{
    ColoursDialog d;
    appProfile().writeInt(s("List View"), s("Row Text Odd"), 0x112233);
    appProfile().writeInt(s("List View"), s("Row Back Special"), 0x445566);
    // Stands in for the font dialog and returns a fixed choice, so the test needs no user.
    d.dialog.setFontChooser([](const QFont&, QWidget*) {
        QFont font(s("Courier"));
        font.setPixelSize(20);
        font.setBold(true);
        return std::optional<QFont>(font);
    });
    d.dialog.OnInitDialog();
    d.dialog.OnFont();
    d.dialog.OnOK();
    EXPECT_EQ(d.stored("Row Text Odd"), 0x112233);
    EXPECT_EQ(d.stored("Row Back Special"), 0x445566);
    // Neither of these two colours was stored or chosen, yet OnOK writes them with their defaults.
    // The two stored beforehand keep their values.
    EXPECT_EQ(d.stored("Row Back Odd"), 0xFFEBEB);
    EXPECT_EQ(d.stored("Row Back Even"), 0xFFFFFF);
    LogFont font;
    std::uint32_t colour = 0;
    LoadFontSettings(appProfile(), font, s("List View"), colour);
    EXPECT_EQ(font.lfFaceName, s("Courier"));
    // The pixel size of 20 is stored negative, as a character height, and bold becomes weight 700.
    EXPECT_EQ(font.lfHeight, -20);
    EXPECT_EQ(font.lfWeight, 700);
    // The font entry carries a colour of its own, filled from the odd rows' text colour stored at
    // the start.
    EXPECT_EQ(colour, 0x112233u);
}

TEST(CListCtrlVisualSetupDlg, TheListAppliesWhatTheDialogWrote)
{
    TempProfile profile;
    ScopedUiFakes fakes;
    FakeListFrame frame;
    TableListView view;
    view.OnCreate();
    {
        CListCtrlVisualSetupDlg dialog;
        // Takes the section name from the view, so the dialog writes exactly where the view will
        // read.
        dialog.setSection(view.GetColorSectionName());
        dialog.setFontChooser([](const QFont&, QWidget*) {
            QFont font(s("Courier"));
            font.setPixelSize(19);
            return std::optional<QFont>(font);
        });
        dialog.OnInitDialog();
        dialog.evenBackPicker().chooseColour(0x0000FF);
        dialog.OnFont();
        dialog.OnOK();
    }
    // The frame only answers that the dialog was accepted and changes nothing itself. The new look
    // must therefore come from the view reading the profile again, where the real dialog left its
    // values.
    frame.colorsAnswers = {true};
    EXPECT_TRUE(view.OnCommand(int(ListViewCommand::ColorsAndFonts)));
    EXPECT_EQ(frame.colorsDialogs, QStringList{s("List View")});
    EXPECT_EQ(view.colours().even.back(), 0x0000FFu);
    EXPECT_EQ(view.font().family(), s("Courier"));
    EXPECT_EQ(view.font().pixelSize(), 19);
}
