// Every control of the ribbon and every collapsed group shows an image: a
// large button without one reads as a label.

#include "RibbonFrameFixture.h"

#include "shell/RibbonBar.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

class RibbonImagesFrameTest : public RibbonFrameFixture
{
};

TEST_F(RibbonImagesFrameTest, EveryControlAndCollapsedGroupShowsAnImage)
{
    RibbonBar* bar = frame->ribbon();
    ASSERT_NE(bar, nullptr);
    useWidth(1800);
    int controls = 0;
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        // The letters of the alphabet gallery are its images; a collapsed
        // group's button is looked at below.
        if (button->property("galleryItem").isValid() ||
            button->objectName() == QStringLiteral("collapsedGroup"))
            continue;
        const bool ofCommand = button->property("commandId").toInt() != 0;
        const bool inGroup = qobject_cast<RibbonGroup*>(button->parentWidget()->parentWidget());
        if (!ofCommand && !inGroup)
            continue; // the system button and the quick-access row's menu
        ++controls;
        EXPECT_FALSE(button->icon().isNull())
            << button->text().toStdString() << " " << button->property("commandId").toInt();
    }
    EXPECT_GT(controls, 40);

    useWidth(200); // too narrow for any group to show its controls
    auto* tabs = bar->findChild<QTabWidget*>();
    for (int tab = 0; tab < bar->tabCount(); ++tab) {
        tabs->setCurrentIndex(tab); // a tab fits its groups once shown
        settle();
        for (RibbonGroup* group : bar->groups(tab)) {
            SCOPED_TRACE(group->caption().toStdString());
            // A tab of one small group keeps it whole.
            if (group->form() != RibbonGroup::Form::Collapsed)
                group->setForm(RibbonGroup::Form::Collapsed);
            EXPECT_FALSE(group->collapsedButton()->icon().isNull());
        }
    }
}

} // namespace
