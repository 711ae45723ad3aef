// A split button of the ribbon: its main part follows its own command, its
// drop-down opens while any entry is enabled, each entry following its own
// command.

#include "DomainListFixture.h"
#include "RibbonFrameFixture.h"

#include "shell/RibbonBar.h"
#include "shell/RibbonSplitButton.h"
#include "views/domainlist/CDomainListView.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

/// Where a person clicks to open a split button's drop-down: its arrow.
QPoint arrowOf(const QToolButton& button)
{
    // Four pixels in from the right edge, halfway down, is on the arrow. The clicks meant for the
    // main part go to a third of the width instead.
    return QPoint(button.width() - 4, button.height() / 2);
}

/// Once the drop-down is up, hands it to `use` (which closes it). The
/// watch ends with `owner`.
void useNextDropDown(QObject* owner, std::function<void(QMenu&)> use)
{
    // Armed before the click that opens the menu, because a menu run in its own event loop keeps
    // that click from returning until it is closed. The timer goes on ticking inside such a loop.
    auto* timer = new QTimer(owner);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, use] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before `use` runs: a click in there can process events, and another tick would
        // hand the same menu over twice. The timer is deleted later, not at once, since this code
        // is running from its own signal.
        timer->stop();
        timer->deleteLater();
        use(*menu);
    });
    timer->start();
}

class RibbonSplitButtonFrameTest : public RibbonFrameFixture
{
protected:
    RibbonSplitButtonFrameTest() { useWidth(1800); } // every group shows its buttons

    CDomainListView& list() { return *frame->domainListView(); }
    void selectNothing()
    {
        // Clearing the selection is followed by an explicit refresh, so the enabled states read
        // next belong to the empty selection.
        list().selectionModel()->clearSelection();
        commands().updateAll();
    }
};

TEST_F(RibbonSplitButtonFrameTest, DeleteAllIsChosenFromTheDropDownWithNoRowSelected)
{
    AddDomains(doc(), {QStringLiteral("a.com"), QStringLiteral("b.com")});
    selectNothing();
    // The cast gives null both for a missing button and for one of another type, so the assertion
    // below covers the two.
    auto* button = qobject_cast<RibbonSplitButton*>(frame->ribbon()->findButton(32780));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->mainPartEnabled());

    // The main part, "Delete Selected Domains", has nothing to delete.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() / 3, button->height() / 2));
    settle();
    EXPECT_TRUE(ui.prompter.messages.empty());
    EXPECT_EQ(list().GetItemCount(), 2);

    // Queued before the menu is used, as the question is asked while the entry's click is being
    // handled. The main part was clicked earlier with no answer waiting, and the message list was
    // still empty after it.
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    QStringList entries;
    useNextDropDown(frame, [&entries](QMenu& menu) {
        QAction* deleteAll = nullptr;
        // The loop goes on after the match, so that every entry's text and state is recorded for
        // the comparison below.
        for (QAction* entry : menu.actions()) {
            entries << entry->text() + (entry->isEnabled() ? QString() : QStringLiteral(" (off)"));
            if (CommandIdOf(entry) == 32781)
                deleteAll = entry;
        }
        // With no such entry the menu is closed all the same, and the test goes on to fail on its
        // expectations rather than wait in an open menu.
        if (deleteAll)
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(deleteAll).center());
        else
            menu.close();
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, arrowOf(*button));
    settle();
    EXPECT_EQ(entries.join(QStringLiteral(", ")).toStdString(),
              "&Delete Selected Domains (off), Delete A&ll Domains");
    // Exactly one question: it came from the entry, as the earlier click on the main part asked
    // nothing.
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(QStringLiteral("This will delete all")));
    EXPECT_EQ(list().GetItemCount(), 0);
    // Nothing left to delete: the whole button is off.
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(RibbonSplitButtonFrameTest, EverySplitButtonOpensWhileAnEntryIsEnabled)
{
    const QList<RibbonSplitButton*> buttons = frame->ribbon()->findChildren<RibbonSplitButton*>();
    // A lower bound, so that the loops below cannot pass by finding no buttons.
    ASSERT_GE(buttons.size(), 4);
    // The cases build on one another, since the document is not emptied between them. The third
    // adds no rows and selects the first of the two that the second case added.
    const struct
    {
        const char* state;
        QStringList rows;
        bool select;
    } cases[] = {
        {"no rows", {}, false},
        {"rows, none selected", {QStringLiteral("a.com"), QStringLiteral("b.com")}, false},
        {"a row selected", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        AddDomains(doc(), c.rows);
        if (c.select)
            list().SelectOnly(0);
        else
            selectNothing();
        // Needed after SelectOnly, which is not followed by a refresh here; selectNothing has
        // already done its own.
        commands().updateAll();
        for (RibbonSplitButton* button : buttons) {
            SCOPED_TRACE(button->text().toStdString());
            const int id = button->property("commandId").toInt();
            QAction* own = commands().action(id);
            const QList<QAction*> entries = button->menu()->actions();
            const bool anyEntry = std::any_of(entries.begin(), entries.end(),
                                              [](const QAction* a) { return a->isEnabled(); });
            // The main part mirrors its own command alone, while the button as a whole is on if
            // that command or at least one entry is. With the command off and one entry on, this
            // gives false and then true.
            EXPECT_EQ(button->mainPartEnabled(), own->isEnabled());
            EXPECT_EQ(button->isEnabled(), own->isEnabled() || anyEntry);
            // Only a button with its main part off and an entry on is clicked. Where the command
            // is enabled, the click would run it and change the rows for the buttons that follow.
            if (!button->isEnabled() || own->isEnabled())
                continue;
            // A main part that is off runs nothing; the arrow still opens.
            bool ran = false;
            // The connection is kept so that it can be cut right after the click; the lambda
            // refers to `ran`, which lives for one pass of the loop.
            const auto seen = QObject::connect(own, &QAction::triggered, [&ran] { ran = true; });
            QTest::mouseClick(button, Qt::LeftButton, {},
                              QPoint(button->width() / 3, button->height() / 2));
            QObject::disconnect(seen);
            EXPECT_FALSE(ran);
            bool opened = false;
            useNextDropDown(frame, [&opened](QMenu& menu) {
                opened = true;
                menu.close();
            });
            QTest::mouseClick(button, Qt::LeftButton, {}, arrowOf(*button));
            settle();
            EXPECT_TRUE(opened);
        }
    }
}

} // namespace
