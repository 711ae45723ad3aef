// The ribbon's controls that choose what the domain list shows: the views
// combo, the alphabet gallery and the custom views' menus.

#include "DomainListFixture.h"
#include "MainFrameFixture.h"

#include "platform/RegistryProfile.h"
#include "shell/FrameListServices.h"
#include "shell/RibbonBar.h"
#include "views/domainlist/CDomainListView.h"
#include "views/domainlist/CSetupDomainColumnsDlg.h"
#include "views/domainlist/DomainViewTable.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QToolButton>

namespace {

class RibbonViewControlsTest : public MainFrameFixture
{
protected:
    // The tests start the frame themselves, with start(1), so that it comes up with the ribbon.
    RibbonViewControlsTest() : MainFrameFixture(When::StartLater) {}
};

TEST_F(RibbonViewControlsTest, ViewsComboFollowsAndSwitchesTheView)
{
    CMainFrame& f = start(1);
    QComboBox* combo = f.viewsCombo();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 7);
    // Pairs of view command and combo row. The rows do not follow the order of the ids: 32801 is
    // row 3 and 32802 is row 1.
    const std::pair<int, int> views[] = {{32801, 3}, {32802, 1}, {32809, 6}, {32810, 0}};
    for (const auto& [id, index] : views) {
        f.SelectViewById(id);
        EXPECT_EQ(combo->currentIndex(), index) << id;
    }
    // The other direction, from row to view. Row 0 stands for 32800 here, although 32810 showed
    // row 0 above, so the two tables cannot be merged into one.
    const std::pair<int, int> picks[] = {{2, 32803}, {4, 32807}, {0, 32800}};
    for (const auto& [index, id] : picks) {
        // The signal is emitted by hand because Qt sends it for a user's pick only, not when the
        // current index is set from code.
        Q_EMIT combo->activated(index);
        EXPECT_EQ(f.domainListView()->GetSectionName(), GetDomainViewName(id)) << index;
    }
    toggleRibbon(); // classic bars have no combo
    EXPECT_EQ(f.viewsCombo(), nullptr);
}

TEST_F(RibbonViewControlsTest, AlphabetGalleryFiltersTheList)
{
    CMainFrame& f = start(1);
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com"), QStringLiteral("9x.com")});
    auto* gallery = f.findChild<QWidget*>(QStringLiteral("alphabetGallery"));
    ASSERT_NE(gallery, nullptr);
    // Gallery buttons are told apart by their "galleryItem" property. A button without it reads as
    // 0, a number that is not used below.
    const auto click = [gallery](int item) {
        for (QToolButton* button : gallery->findChildren<QToolButton*>())
            if (button->property("galleryItem").toInt() == item)
                button->click();
    };
    // Pairs of gallery item and rows left of the three. Each click replaces the filter before it:
    // item 25 leaves no row, and item 27 right after it shows all three again.
    const std::pair<int, int> cases[] = {{1, 1}, {26, 1}, {25, 0}, {27, 3}};
    for (const auto& [item, rows] : cases) {
        click(item);
        EXPECT_EQ(f.domainListView()->GetItemCount(), rows) << item;
    }
}

/// The frame's list dialogs, answered from a script.
class ScriptedListDialogs final : public FrameListServices
{
public:
    using FrameListServices::FrameListServices;
    // Opens no window: it records which section was asked for, with " special" added when the flag
    // is set, and answers as if accepted.
    bool runColorsDialog(const QString& section, bool specialRows) override
    {
        asked.append(QStringLiteral("colours ") + section + (specialRows ? " special" : ""));
        return true;
    }
    // Recorded in the same list as the colours, so a call that should not come here shows up in
    // the comparison.
    std::optional<QString> runSetupColumnsDialog(const QString& section, const QString&,
                                                 const QString&, bool) override
    {
        asked.append(QStringLiteral("columns ") + section);
        return columns;
    }
    QStringList asked;
    std::optional<QString> columns; // none: Cancel
};

TEST_F(RibbonViewControlsTest, CustomViewMenusSetUpTheViewTheCombosShows)
{
    CMainFrame& f = start(1);
    ScriptedListDialogs dialogs(&f);
    // Puts the previous services back on every way out, including a failed assertion. It is
    // declared after `dialogs` and so destroyed before it, which means the scripted object is
    // never left installed once it is gone.
    struct Restore
    {
        ListFrameServices* before;
        ~Restore() { ListFrameServices::install(before); }
    } restore{ListFrameServices::install(&dialogs)};
    auto* setup = f.ribbon()->findChild<QToolButton*>(QStringLiteral("customViewSetup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->property("commandId").toInt(), CMainFrame::kCustomViewSetup);

    // Not on a custom view: the control refers to none and no menu opens.
    EXPECT_FALSE(setup->isEnabled());
    // The handler returns 1 in both situations, with or without a menu, so the popup pointer is
    // what tells them apart.
    EXPECT_EQ(f.OnCustomViewMenu(f.ribbon()), 1);
    EXPECT_EQ(f.customViewPopup(), nullptr);

    struct Case
    {
        int view; // the view command shown
        const char* section;
        const char* columnsItem;
        const char* coloursItem;
    };
    const Case cases[] = {
        {32807, "Custom View - A", "Setup Columns For View A...",
         "Setup Colors & Font For View A..."},
        {32808, "Custom View - B", "Setup Columns For View B...",
         "Setup Colors & Font For View B..."},
        {32809, "Custom View - C", "Setup Columns For View C...",
         "Setup Colors & Font For View C..."},
    };
    // For each custom view the same control is used again; its menu names the view that was
    // selected just before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        f.SelectViewById(c.view);
        EXPECT_TRUE(setup->isEnabled());
        EXPECT_EQ(f.OnCustomViewMenu(f.ribbon()), 1);
        QMenu* menu = f.customViewPopup();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        // An ampersand meant to be seen is doubled in a menu text, so "Colors && Font" is folded
        // back to "Colors & Font" before comparing.
        EXPECT_EQ(menu->actions()[0]->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                  QString::fromLatin1(c.columnsItem));
        EXPECT_EQ(menu->actions()[1]->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                  QString::fromLatin1(c.coloursItem));
        // Cleared so that the comparison below sees the requests of this view alone.
        dialogs.asked.clear();
        menu->actions()[1]->trigger();
        // The columns of the domain list have a dialog of their own.
        QString caption;
        AnswerNextModal<CSetupDomainColumnsDlg>([&caption](CSetupDomainColumnsDlg& dialog) {
            caption = dialog.windowTitle();
            dialog.reject();
        });
        // The answer above is armed before this entry is triggered, as the trigger returns only
        // after the modal dialog has closed.
        menu->actions()[0]->trigger();
        // A single record: the colours went through the installed services, while the columns
        // entry left no "columns" record because it opened the dialog answered above.
        EXPECT_EQ(dialogs.asked,
                  (QStringList{QStringLiteral("colours ") + c.section + " special"}));
        EXPECT_EQ(caption, QStringLiteral("Setup Columns [%1]").arg(QLatin1String(c.section)));
        menu->close();
    }

    // A view not on show is set up through its profile section; an empty
    // answer ("Reset to Defaults") stores the view's own columns.
    f.SelectViewById(32800);
    AnswerNextModal<CSetupDomainColumnsDlg>(
        [](CSetupDomainColumnsDlg& dialog) { dialog.resetButton().click(); });
    // Sets up "Custom View - B" while the view of 32800 is shown, so the result is read from the
    // profile and not from the list.
    TriggerCommand(f.commands(), 32840);
    EXPECT_EQ(GetProfileString(QStringLiteral("Custom View - B"), QStringLiteral("Columns")),
              QStringLiteral("#:w70f,Domain:w200,Registrar:w120,Admin Email:w120,LookedUp:w130"));
    AnswerNextModal<CSetupDomainColumnsDlg>([](CSetupDomainColumnsDlg& dialog) {
        dialog.findColumnRow(QStringLiteral("Admin Email"))
            ->setCheckState(CSetupDomainColumnsDlg::ShowColumn, Qt::Unchecked);
        dialog.OnOK();
    });
    TriggerCommand(f.commands(), 32840);
    // The stored text is the earlier one without "Admin Email:w120"; the order and the widths of
    // the other columns are unchanged.
    EXPECT_EQ(GetProfileString(QStringLiteral("Custom View - B"), QStringLiteral("Columns")),
              QStringLiteral("#:w70f,Domain:w200,Registrar:w120,LookedUp:w130"));
}

} // namespace
