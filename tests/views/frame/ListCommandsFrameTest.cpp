/*
 * Drives the print, preview, column and colour commands of the domain list through a running main
 * frame. A test adds domains, registers an answer for the next modal dialog and then triggers a
 * command id. That order is needed because the dialog runs inside the trigger. What the dialog
 * showed is copied to locals from within the answer, and the outcome is then read from the list,
 * the registry profile or the prompter's messages.
 */
#include "DomainListFixture.h"
#include "MainFrameFixture.h"
#include "ViewsTestSupport.h"

#include "platform/RegistryProfile.h"
#include "shell/CKestravaApp.h"
#include "shell/CommandRegistry.h"
#include "shell/KestravaProjectDocument.h"
#include "uikit/list/CListCtrlVisualSetupDlg.h"
#include "uikit/list/CListPrintPreviewDlg.h"
#include "uikit/list/ListPrintHelper.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/CSetupDomainColumnsDlg.h"
#include "views/frame/CMainFrame.h"
#include "views/frame/MainFrameComponents.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

namespace {

// Gives short access to the list under test and to the first menu of the menu bar, which is the
// File menu.
class ListCommandsFrameTest : public MainFrameFixture
{
protected:
    CDomainListView& list() { return *frame->domainListView(); }
    QMenu& fileMenu() { return *frame->menuBar()->actions().front()->menu(); }
};

} // namespace

TEST_F(ListCommandsFrameTest, FileMenuHoldsThePrintCommandsAfterTheSaveCommands)
{
    QStringList texts;
    // Separators have no text of their own, so they are written as "-" to make their places
    // comparable.
    for (const QAction* action : fileMenu().actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    const qsizetype saveAs = texts.indexOf(QStringLiteral("Save &As..."));
    ASSERT_GE(saveAs, 0);
    // The five entries right after Save As must be a separator, the three print commands and
    // another separator.
    EXPECT_EQ(texts.mid(saveAs + 1, 5),
              (QStringList{QStringLiteral("-"), QStringLiteral("&Print..."),
                           QStringLiteral("Print Pre&view"), QStringLiteral("P&rint Setup..."),
                           QStringLiteral("-")}));
    EXPECT_EQ(commands().action(57607)->shortcut(), QKeySequence(QKeySequence::Print));
    // The states are brought up to date by hand before they are read. No domain was added, so the
    // print commands have to be enabled for an empty list as well.
    commands().updateAll();
    for (const int id : {57606, 57607, 57609})
        EXPECT_TRUE(commands().action(id)->isEnabled()) << id;
}

TEST_F(ListCommandsFrameTest, PrintPreviewShowsTheDomainListUnderTheProjectTitle)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    int pages = 0;
    QString page;
    QString title;
    // The values are taken while the dialog is open, since it belongs to the command and can't be
    // asked after the trigger returns. Rejecting it ends the modal loop.
    AnswerNextModal<CListPrintPreviewDlg>([&](CListPrintPreviewDlg& preview) {
        pages = preview.pageCount();
        page = preview.pageText();
        title = list().printHelper().title();
        preview.reject();
    });
    trigger(57609);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(page, QStringLiteral("Page 1"));
    EXPECT_EQ(title, doc().GetTitle());
    EXPECT_TRUE(ui.prompter.messages.empty());
}

TEST_F(ListCommandsFrameTest, PreviewOfAnEmptyListFails)
{
    // With no rows there is nothing to lay out. The command stays enabled, so the user has to be
    // told by a message.
    trigger(57609);
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages.front().text, QStringLiteral("Command failed."));
}

TEST_F(ListCommandsFrameTest, ConfigureColumnsRunsTheColumnDialogAndSavesItsChoice)
{
    AddDomains(doc(), {QStringLiteral("a.com")});
    const int before = list().GetColumnCount();
    QString added;
    AnswerNextModal<CSetupDomainColumnsDlg>([&added](CSetupDomainColumnsDlg& dialog) {
        QTreeWidget& grid = dialog.grid();
        // Looks through the groups for the first column that isn't shown. The break leaves only
        // the inner loop; the name stored in added then ends the outer one, so exactly one column
        // is switched on.
        for (int g = 0; g < grid.topLevelItemCount() && added.isEmpty(); ++g) {
            QTreeWidgetItem* group = grid.topLevelItem(g);
            for (int c = 0; c < group->childCount(); ++c) {
                QTreeWidgetItem* row = group->child(c);
                if (row->checkState(CSetupDomainColumnsDlg::ShowColumn) != Qt::Checked) {
                    added = row->text(CSetupDomainColumnsDlg::NameColumn);
                    row->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Checked);
                    break;
                }
            }
        }
        dialog.OnOK();
    });
    trigger(32810);
    // If the columns were all shown already, nothing would have been ticked and the checks below
    // would prove nothing.
    ASSERT_FALSE(added.isEmpty());
    // One more column than before, found under the chosen name and also written to the list's
    // section, so the choice outlives the view.
    EXPECT_EQ(list().GetColumnCount(), before + 1);
    EXPECT_GE(list().FindColumn(added), 0);
    EXPECT_TRUE(ProfileRegistry::application()
                    ->readString(list().GetSectionName(), QStringLiteral("Columns"))
                    .contains(added));
}

TEST_F(ListCommandsFrameTest, ColoursCommandWritesTheListsSection)
{
    // The colour command is enabled only while the list shows rows, so one domain is needed before
    // it can be triggered.
    AddDomains(doc(), {QStringLiteral("a.com")});
    QString caption;
    AnswerNextModal<CListCtrlVisualSetupDlg>([&caption](CListCtrlVisualSetupDlg& dialog) {
        caption = dialog.windowTitle();
        dialog.OnOK();
    });
    trigger(32811);
    EXPECT_EQ(caption, QStringLiteral("Colors & Fonts (%1)").arg(list().GetColorSectionName()));
    // The fallback of -1 differs from the expected colour, so the value must really have been
    // written when the dialog was accepted.
    EXPECT_EQ(ProfileRegistry::application()->readInt(list().GetColorSectionName(),
                                                      QStringLiteral("Row Back Odd"), -1),
              0xFFEBEB);
}
