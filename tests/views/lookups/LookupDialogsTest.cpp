/*
 * Exercises the lookup dialog and the stop dialog without running them modally: a test builds a
 * dialog, sets its widgets through the accessors, calls accept() or reject() itself and reads the
 * result. The tests on remembered choices build further dialogs, so a value has to survive the
 * dialog that took it. Where the stored interval matters it is read from the "Settings" profile
 * section, and several tests expect to start without any stored choices.
 */
#include "ViewsTestSupport.h"

#include "platform/RegistryProfile.h"
#include "views/lookups/CLookupDlg.h"
#include "views/lookups/CStopLookupDlg.h"
#include "views/lookups/LookupKindCheckList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using LookupDialogsTest = ViewsTest;

TEST_F(LookupDialogsTest, FirstUseTicksNothingAndGivesAnEmptyMask)
{
    CLookupDlg dialog;
    EXPECT_EQ(dialog.modeCombo().currentIndex(), 0);
    EXPECT_EQ(dialog.intervalEdit().text(), QStringLiteral("1440"));
    EXPECT_FALSE(dialog.itemList().isItemChecked(0));
    EXPECT_FALSE(dialog.itemList().isItemChecked(1));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.lookupMask(), 0U);
}

TEST_F(LookupDialogsTest, MaskFollowsTheTickedKinds)
{
    const struct
    {
        bool whois;
        bool dns;
        // Item 0 gives bit 0 and item 1 gives bit 1, so both ticked give 0x1 | 0x2 = 0x3.
        quint32 mask;
    } cases[] = {{true, true, 0x3}, {false, true, 0x2}, {true, false, 0x1}};
    for (const auto& c : cases) {
        CLookupDlg dialog;
        // Both items are set in each round because an accepted dialog's ticks come back in the
        // next one; the second case has to clear the whois tick left by the first.
        dialog.itemList().setItemChecked(0, c.whois);
        dialog.itemList().setItemChecked(1, c.dns);
        dialog.accept();
        EXPECT_EQ(dialog.lookupMask(), c.mask);
    }
}

TEST_F(LookupDialogsTest, LastChoicesAreShownAgainAndCancelKeepsThem)
{
    {
        CLookupDlg dialog;
        dialog.modeCombo().setCurrentIndex(1);
        dialog.intervalEdit().setText(QStringLiteral("0"));
        dialog.itemList().setItemChecked(1, true);
        dialog.accept();
        EXPECT_EQ(dialog.lookupMode(), 1);
    }
    {
        CLookupDlg dialog;
        // Mode 0 and the whois tick are set only to be thrown away; neither may show up in the
        // third dialog.
        dialog.modeCombo().setCurrentIndex(0);
        dialog.itemList().setItemChecked(0, true);
        dialog.reject();
    }
    CLookupDlg dialog;
    EXPECT_EQ(dialog.modeCombo().currentIndex(), 1);
    EXPECT_EQ(dialog.intervalEdit().text(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.itemList().isItemChecked(0));
    EXPECT_TRUE(dialog.itemList().isItemChecked(1));
    // The fallback of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Lookup Interval"), -1), 0);
}

TEST_F(LookupDialogsTest, IntervalThatIsNotAWholeNumberKeepsTheDialogOpen)
{
    CLookupDlg dialog;
    dialog.intervalEdit().setText(QStringLiteral("12.5"));
    dialog.itemList().setItemChecked(0, true);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(ui.prompter.messages.size(), 1U);
    // Getting the fallback back shows that the refused interval was not written.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Lookup Interval"), -1), -1);
}

TEST_F(LookupDialogsTest, SelectAllTicksAndClearsEveryItem)
{
    CLookupDlg lookup;
    CStopLookupDlg stop;
    for (LookupKindCheckList* list : {&lookup.itemList(), &stop.itemList()}) {
        // The box must belong to the same dialog as the list, so the list's address picks it.
        QCheckBox& all = list == &stop.itemList() ? stop.selectAllBox() : lookup.selectAllBox();
        all.setChecked(true);
        EXPECT_TRUE(list->isItemChecked(0) && list->isItemChecked(1));
        all.setChecked(false);
        EXPECT_FALSE(list->isItemChecked(0) || list->isItemChecked(1));
    }
}

TEST_F(LookupDialogsTest, StopDialogGivesTheQueueKindsOfTheTickedItems)
{
    const struct
    {
        bool whois;
        bool dns;
        // The comparison depends on order: whois comes before dns, and no ticks give an empty
        // list.
        QStringList kinds;
    } cases[] = {{true, true, {QStringLiteral("whois"), QStringLiteral("dns")}},
                 {false, true, {QStringLiteral("dns")}},
                 {false, false, {}}};
    for (const auto& c : cases) {
        CStopLookupDlg dialog;
        dialog.itemList().setItemChecked(0, c.whois);
        dialog.itemList().setItemChecked(1, c.dns);
        dialog.accept();
        EXPECT_EQ(dialog.kinds(), c.kinds);
    }
}
