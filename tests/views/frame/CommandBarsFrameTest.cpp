// What the main frame's menus, toolbars and ribbon offer.

#include "MainFrameFixture.h"

#include "shell/RibbonBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The frame isn't started by the constructor, because the tests choose between menu bar and ribbon
// themselves when they call start().
class CommandBarsFrameTest : public MainFrameFixture
{
protected:
    CommandBarsFrameTest() : MainFrameFixture(When::StartLater) {}
};

// Reduces a caption to what can be read: "&File" becomes "File", and a caption of only "&" and
// spaces becomes empty. A doubled "&&" is lost too, which doesn't matter for telling empty from
// not empty.
QString shown(const QString& caption)
{
    QString text = caption;
    return text.remove(QLatin1Char('&')).trimmed();
}

/// Every entry of a menu and its submenus that shows no caption.
void collectBlankEntries(const QMenu* menu, const QString& where, QStringList& blanks)
{
    for (const QAction* entry : menu->actions()) {
        if (entry->isSeparator())
            continue;
        // The path grows with each level, for example "File > Export", so a blank entry can be
        // found in the failure text by the menus around it.
        const QString place = where + QStringLiteral(" > ") + shown(entry->text());
        if (shown(entry->text()).isEmpty())
            blanks.append(place + QStringLiteral("(command %1)").arg(CommandIdOf(entry)));
        // Submenus are searched even when their own caption is blank, so one fault doesn't hide
        // others below it.
        if (entry->menu())
            collectBlankEntries(entry->menu(), place, blanks);
    }
}

TEST_F(CommandBarsFrameTest, EveryEntryOfEveryBarShowsACaption)
{
    // The menu bar and the ribbon build their entries separately, so the frame is started once for
    // each.
    for (const int useRibbon : {0, 1}) {
        SCOPED_TRACE(useRibbon);
        CMainFrame& f = start(useRibbon);
        QStringList blanks;
        for (const QAction* entry : f.menuBar()->actions())
            if (entry->menu())
                collectBlankEntries(entry->menu(), shown(entry->text()), blanks);
        // Only the frame's own toolbars are taken; toolbars nested deeper in other widgets aren't
        // looked at.
        for (const QToolBar* bar :
             f.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            for (const QAction* entry : bar->actions()) {
                if (entry->isSeparator() || qobject_cast<const QWidgetAction*>(entry))
                    continue; // the quick-add box and the ribbon itself
                if (shown(entry->text()).isEmpty())
                    blanks.append(bar->objectName() +
                                  QStringLiteral(" command %1").arg(CommandIdOf(entry)));
            }
        }
        if (RibbonBar* ribbon = f.ribbon()) {
            collectBlankEntries(ribbon->systemMenu(), QStringLiteral("File"), blanks);
            for (const QToolButton* button : ribbon->findChildren<QToolButton*>()) {
                // A button without the property gives 0 and is left out of the caption check,
                // though its menu is still searched.
                const int id = button->property("commandId").toInt();
                // An image-only button names its command in its tip.
                if (id != 0 && shown(button->text()).isEmpty() &&
                    shown(button->toolTip()).isEmpty())
                    blanks.append(QStringLiteral("ribbon button of command %1").arg(id));
                if (button->menu())
                    collectBlankEntries(button->menu(),
                                        QStringLiteral("ribbon ") + shown(button->text()), blanks);
            }
        }
        // The blanks were collected first, so a failure lists them together instead of stopping at
        // the first.
        EXPECT_TRUE(blanks.isEmpty()) << blanks.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(CommandBarsFrameTest, StandardToolbarHoldsTheManagersCommands)
{
    CMainFrame& f = start(0);
    auto* bar = f.findChild<QToolBar*>(QStringLiteral("Standard"));
    ASSERT_NE(bar, nullptr);
    QList<int> ids;
    for (const QAction* entry : bar->actions())
        ids.append(CommandIdOf(entry));
    // The toolbar may hold more than these commands and in another order; only their presence is
    // required.
    for (const int id : {32775, 32776, 32780, 32782, 32784, 32796, 32797, 32799, 32974})
        EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_NE(f.findChild<QWidget*>(QStringLiteral("quickAdd")), nullptr);
}

} // namespace
