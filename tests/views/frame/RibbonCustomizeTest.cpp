// Customising the ribbon: its quick-access row, the customise dialog's
// pages and the shortcuts it assigns, kept across a restart.

#include "MainFrameFixture.h"

#include "platform/RegistryProfile.h"
#include "shell/CCustomizeCommandBarsDlg.h"
#include "shell/RibbonBar.h"
#include "shell/RibbonHost.h"

#include <QListWidget>

namespace {

class RibbonCustomizeTest : public MainFrameFixture
{
protected:
    RibbonCustomizeTest() : MainFrameFixture(When::StartLater) {}
};

TEST_F(RibbonCustomizeTest, QuickAccessRowIsCustomisedAndKept)
{
    CMainFrame& f = start(1);
    EXPECT_TRUE(f.ribbon()->quickAccess().isEmpty());
    {
        CCustomizeCommandBarsDlg dialog(f.commands(), f.ribbon(), &f);
        dialog.setCurrentPage(CCustomizeCommandBarsDlg::QuickAccessPage);
        EXPECT_EQ(dialog.currentPage(), CCustomizeCommandBarsDlg::QuickAccessPage);
        dialog.resetQuickAccess();
        EXPECT_EQ(f.ribbon()->quickAccess(), (QList<int>{57603, 32775, 57607}));
        QListWidget* all = dialog.commandList();
        for (int i = 0; i < all->count(); ++i)
            if (all->item(i)->data(Qt::UserRole).toInt() == 32799)
                all->setCurrentRow(i);
        dialog.addSelectedToQuickAccess();
        dialog.addSelectedToQuickAccess(); // a command shows once
        dialog.quickAccessList()->setCurrentRow(1);
        dialog.removeSelectedFromQuickAccess();
    }
    const QList<int> expected{57603, 57607, 32799};
    EXPECT_EQ(f.ribbon()->quickAccess(), expected);

    // Rebuilt by a switch and after a restart, the row comes back.
    toggleRibbon();
    toggleRibbon();
    EXPECT_EQ(f.ribbon()->quickAccess(), expected);
    CMainFrame& again = start(1);
    EXPECT_EQ(again.ribbon()->quickAccess(), expected);

    // A damaged saved row keeps what it can.
    WriteProfileString(QStringLiteral("CommandBars"), QStringLiteral("QuickAccess"),
                       QStringLiteral("57603,x,-4,,32775"));
    EXPECT_EQ(RibbonHost::LoadQuickAccess(), (QList<int>{57603, 32775}));
}

TEST_F(RibbonCustomizeTest, CustomizeOpensOnThePageOfItsCommand)
{
    CMainFrame& f = start(0);
    CCustomizeCommandBarsDlg classic(f.commands(), nullptr, &f);
    classic.setCurrentPage(CCustomizeCommandBarsDlg::QuickAccessPage); // no ribbon, no row
    EXPECT_EQ(classic.currentPage(), CCustomizeCommandBarsDlg::OptionsPage);
    // A key belongs to one command.
    classic.assignShortcut(32782, QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    classic.assignShortcut(32784, QKeySequence(QStringLiteral("Ctrl+Shift+W")));
    EXPECT_TRUE(f.commands().action(32782)->shortcut().isEmpty());
    EXPECT_EQ(f.commands().action(32784)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+W")));
}

TEST_F(RibbonCustomizeTest, ShortcutsAssignedInTheDialogAreKeptAcrossARestart)
{
    const QKeySequence keys(QStringLiteral("Ctrl+Shift+D"));
    const QKeySequence newKeys = QKeySequence(QKeySequence::New);
    for (const int useRibbon : {0, 1}) {
        SCOPED_TRACE(useRibbon);
        WriteProfileString(QStringLiteral("Keyboard Shortcuts"), QStringLiteral("99999"),
                           QStringLiteral("Ctrl+K")); // a command this build lacks
        CMainFrame& f = start(useRibbon);
        ASSERT_EQ(f.commands().action(57600)->shortcut(), newKeys);
        {
            CCustomizeCommandBarsDlg dialog(f.commands(), f.ribbon(), &f);
            dialog.assignShortcut(32784, keys);           // a key the command lacked
            dialog.assignShortcut(57600, QKeySequence()); // a key taken away
        }
        CMainFrame& again = start(useRibbon);
        EXPECT_EQ(again.commands().action(32784)->shortcut(), keys);
        EXPECT_TRUE(again.commands().action(57600)->shortcut().isEmpty());
        // The window runs the key even when no shown menu holds the command.
        EXPECT_TRUE(again.actions().contains(again.commands().action(32784)));

        // Given back its own key, the command is no longer stored as changed.
        {
            CCustomizeCommandBarsDlg dialog(again.commands(), again.ribbon(), &again);
            dialog.assignShortcut(57600, newKeys);
            dialog.assignShortcut(32784, QKeySequence());
        }
        EXPECT_EQ(start(useRibbon).commands().action(57600)->shortcut(), newKeys);
        EXPECT_TRUE(frame->commands().action(32784)->shortcut().isEmpty());
    }
}

} // namespace
