// A collapsed group of the ribbon drops its controls down when clicked, in
// every colour scheme and at every width, and a control of the drop-down
// runs its command.

#include "DomainListFixture.h"
#include "RibbonFrameFixture.h"

#include "shell/RibbonBar.h"
#include "shell/StyleFile.h"
#include "views/domainlist/CDomainListView.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

/// Closes every modal dialog a command opens, once it is up.
class ModalCloser
{
public:
    // A command that opens a dialog with its own event loop would block the click that ran it; the
    // timer keeps firing inside that loop and closes the dialog. Each tick closes only the active
    // one, so nested dialogs go one tick at a time.
    ModalCloser()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

class RibbonCollapsedGroupFrameTest : public RibbonFrameFixture
{
protected:
    RibbonCollapsedGroupFrameTest()
    {
        // The base fixture has already shown the ribbon when this runs. One row, bee.com, is left
        // selected for commands that work on a selection.
        AddDomains(doc(), {QStringLiteral("apple.com"), QStringLiteral("bee.com")});
        CDomainListView& list = *frame->domainListView();
        list.SelectOnly(list.FindRowByText(list.FindColumn(QStringLiteral("Domain")),
                                           QStringLiteral("bee.com")));
    }
    void showTab(int tab)
    {
        QTabBar* bar = frame->ribbon()->findChild<QTabWidget*>()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        settle();
    }
    /// Clicks the first control of the open drop-down that runs something,
    /// as a person clicks it; what it ran, empty for nothing.
    QString runFirstControl(QFrame& popup)
    {
        // Only the first control that qualifies is clicked: the loop returns after it whether or
        // not anything ran, and does not try the next one.
        for (QToolButton* button : popup.findChildren<QToolButton*>()) {
            if (!button->isVisible() || !button->isEnabled())
                continue;
            // A button without the property reads as 0, so 0 means no command. The letters of the
            // gallery are known by their own property instead.
            const int id = button->property("commandId").toInt();
            const bool letter = button->property("galleryItem").isValid();
            if (id == 0 && !letter)
                continue;
            // A letter is judged by a change of the group's name. Without this reset, a letter
            // that an earlier drop-down had already applied would look as if it did nothing.
            doc().SelectDomainGroup(QStringLiteral("all domains"));
            const QString groupBefore = doc().GetCurrentGroupName();
            bool triggered = false;
            QMetaObject::Connection seen;
            if (id != 0)
                seen = QObject::connect(commands().action(id), &QAction::triggered,
                                        [&triggered] { triggered = true; });
            // Left of the middle: the main part of a split button.
            QTest::mouseClick(button, Qt::LeftButton, {},
                              QPoint(button->width() / 3, button->height() / 2));
            settle();
            // The lambda holds a reference to a local, so the connection must end before the
            // function returns. For a letter without a command the handle is still empty and this
            // does nothing.
            QObject::disconnect(seen);
            if (triggered)
                return QStringLiteral("command %1").arg(id);
            if (letter && doc().GetCurrentGroupName() != groupBefore)
                return QStringLiteral("filter ") + doc().GetCurrentGroupName();
            return QString();
        }
        return QString();
    }
};

TEST_F(RibbonCollapsedGroupFrameTest, EveryCollapsedGroupDropsDownInEverySchemeAndRunsACommand)
{
    RibbonBar* bar = frame->ribbon();
    ASSERT_NE(bar, nullptr);
    QString styleFile;
    QString unused;
    ASSERT_TRUE(SkinManager::GetSkinSettings(styleFile, unused));
    QStringList schemes = StyleFile::load(styleFile).schemeNames();
    ASSERT_GE(schemes.size(), 4);
    // The system's own look is not among the names read from the style file, so it is added by
    // hand.
    schemes.append(SkinManager::kSystemDefault);
    ModalCloser closer;
    int opened = 0;
    for (const QString& scheme : schemes) {
        useScheme(scheme);
        for (const int width : {700, 1580}) {
            useWidth(width);
            for (int tab = 0; tab < bar->tabCount(); ++tab) {
                // The tab is shown before its groups' forms are read, because a tab fits its
                // groups only once shown.
                showTab(tab);
                for (RibbonGroup* group : bar->groups(tab)) {
                    if (group->form() != RibbonGroup::Form::Collapsed)
                        continue;
                    SCOPED_TRACE((scheme + QStringLiteral(" %1 px ").arg(width) + group->caption())
                                     .toStdString());
                    QToolButton* button = group->collapsedButton();
                    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                    settle();
                    auto* popup = group->findChild<QFrame*>(QStringLiteral("groupPopup"));
                    ASSERT_NE(popup, nullptr);
                    ASSERT_TRUE(popup->isVisible()) << "the drop-down closed at once";
                    EXPECT_EQ(QApplication::activePopupWidget(), popup);
                    // Dropping down shows the controls in the popup and must leave the group's
                    // form in the ribbon as it was.
                    EXPECT_EQ(group->form(), RibbonGroup::Form::Collapsed);
                    ++opened;
                    EXPECT_FALSE(runFirstControl(*popup).isEmpty()) << "nothing ran";
                    EXPECT_FALSE(popup->isVisible()) << "the drop-down stays after a command";
                }
            }
        }
    }
    // Guards against a run that found nothing to click: with four schemes in the file plus the
    // system one, at least 11 drop-downs must have opened.
    EXPECT_GT(opened, 2 * int(schemes.size())) << "the narrow window collapses groups";
}

} // namespace
