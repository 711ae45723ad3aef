// The ribbon's groups take their forms from the window's width and the
// colour scheme alone, whatever sizes and schemes came before.

#include "MainFrameFixture.h"

#include "shell/RibbonBar.h"
#include "shell/SkinManager.h"

#include <QImage>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Forms and scroll bars are read only after this, since a resize or a scheme change finishes its
// work through posted events.
void settleLayout()
{
    for (int round = 0; round < 6; ++round) // each level of the layout posts to the next
        QCoreApplication::processEvents();
}

/// What a person sees of a ribbon: per tab, each group's form and whether
/// the tab scrolls.
QString layoutOf(RibbonBar& bar)
{
    // Each tab in turn is made current, because its groups are fitted only while it is shown. A
    // tab titled Home with groups of form values 0, 0 and 2 gives "Home:LLC", with " scrolls"
    // added if its scroll bar is visible.
    auto* tabs = bar.findChild<QTabWidget*>();
    const int current = tabs->currentIndex();
    QStringList parts;
    for (int tab = 0; tab < bar.tabCount(); ++tab) {
        tabs->setCurrentIndex(tab);
        settleLayout();
        QString part = bar.tabText(tab) + QLatin1Char(':');
        // The form's number indexes the literal, so the letters must stay in the order of the
        // enum's values.
        for (RibbonGroup* group : bar.groups(tab))
            part += QLatin1Char("LSC"[int(group->form())]);
        const auto* scroller = qobject_cast<QScrollArea*>(tabs->currentWidget());
        if (scroller && scroller->horizontalScrollBar()->isVisible())
            part += QStringLiteral(" scrolls");
        parts.append(part);
    }
    // Puts back the tab that was current, so that taking a reading does not alter what the next
    // one starts from.
    tabs->setCurrentIndex(current);
    settleLayout();
    return parts.join(QStringLiteral(", "));
}

/// The mean lightness of an icon's drawn pixels.
int inkLightness(const QIcon& icon)
{
    // The pixmap can come back smaller than asked for, so the loops go by the image's own size.
    const QImage image = icon.pixmap(32, 32).toImage();
    long long sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor colour = image.pixelColor(x, y); colour.alpha() > 200) {
                // Only nearly opaque pixels count; soft edges and the clear background would blur
                // the mean. Lightness 40 and 61 give 101 / 2, so 50.
                sum += colour.lightness();
                ++count;
            }
    // -1 lies outside the 0 to 255 range of lightness and marks an icon with no such pixels.
    return count ? int(sum / count) : -1;
}

class RibbonLayoutFrameTest : public MainFrameFixture
{
protected:
    RibbonLayoutFrameTest() : MainFrameFixture(When::StartLater)
    {
        start(1);
        frame->show();
        // Only the style file's path is kept, for useScheme; the scheme's name is dropped.
        QString scheme;
        SkinManager::GetSkinSettings(styleFile, scheme);
    }
    ~RibbonLayoutFrameTest() override
    {
        // The window is stopped first, as the look is then reset with no frame passed.
        stop();
        SkinManager::LoadSkin(QString(), SkinManager::kSystemDefault, nullptr);
    }
    void useScheme(const QString& scheme)
    {
        ASSERT_TRUE(SkinManager::LoadSkin(styleFile, scheme, frame));
        settleLayout();
    }
    void useWidth(int width)
    {
        frame->resize(width, frame->height());
        settleLayout();
    }

    QString styleFile;
};

TEST_F(RibbonLayoutFrameTest, SameWidthAndSchemeGiveTheSameLayoutWhateverCameBefore)
{
    ASSERT_NE(frame->ribbon(), nullptr);
    const QString blue = QStringLiteral("NormalBlue.ini");
    const QString black = QStringLiteral("NormalBlack.ini");
    // Widths visited growing, shrinking and jumping, with scheme changes
    // between them; 0 switches the scheme.
    const QList<int> visits[] = {
        {1800, 1200, 900, 640, 900, 1200, 1800},
        {640, 1800, 900, 0, 900, 640, 0, 1200, 640, 1800},
        {900, 0, 1800, 0, 640, 1200, 0, 0, 900},
    };
    // Keys look like "NormalBlue.ini 640". The map and the scheme both carry over from one order
    // of visits to the next, so layouts are compared across all three.
    QMap<QString, QString> seen; // scheme and width -> layout
    QString scheme = blue;
    useScheme(scheme);
    for (const QList<int>& order : visits) {
        for (const int width : order) {
            if (width == 0) {
                // In the second order 640, 1800 and 900 are seen in blue, the next 900 and 640 in
                // black, and the rest in blue again.
                scheme = scheme == blue ? black : blue;
                useScheme(scheme);
                continue;
            }
            useWidth(width);
            const QString key = scheme + QLatin1Char(' ') + QString::number(width);
            const QString layout = layoutOf(*frame->ribbon());
            // The first visit to a key sets the layout that later visits must match; that first
            // comparison is with itself.
            if (!seen.contains(key))
                seen.insert(key, layout);
            EXPECT_EQ(layout.toStdString(), seen.value(key).toStdString()) << key.toStdString();
        }
    }
    // Wider never shows less.
    const auto largeGroups = [](const QString& layout) { return layout.count(QLatin1Char('L')); };
    // A capital L in a tab's title is counted too, but equally on both sides, so the difference
    // comes from the groups.
    EXPECT_GT(largeGroups(seen.value(blue + QStringLiteral(" 1800"))),
              largeGroups(seen.value(blue + QStringLiteral(" 640"))));
}

TEST_F(RibbonLayoutFrameTest, CollapsedGroupsShowTheImagesOfTheCurrentScheme)
{
    useScheme(QStringLiteral("NormalBlue.ini"));
    useWidth(640);
    // These pointers are used again after each scheme change, so the groups must outlive the
    // changes. Groups without an image are left out, having no ink to measure.
    QList<RibbonGroup*> collapsed;
    for (RibbonGroup* group : frame->ribbon()->groups(0))
        if (group->form() == RibbonGroup::Form::Collapsed &&
            !group->collapsedButton()->icon().isNull())
            collapsed.append(group);
    // With an empty list the loops below would check nothing and pass.
    ASSERT_FALSE(collapsed.isEmpty());
    // Dark images on the light scheme, light ones on the dark scheme.
    const struct
    {
        const char* scheme;
        bool light;
    } cases[] = {{"NormalBlack.ini", true}, {"NormalBlue.ini", false}, {"NormalBlack.ini", true}};
    // Starting from blue, the scheme goes to black, back to blue and to black again, so an image
    // left over from the scheme before shows up in either direction.
    for (const auto& c : cases) {
        useScheme(QString::fromLatin1(c.scheme));
        for (RibbonGroup* group : collapsed) {
            SCOPED_TRACE(c.scheme + (QLatin1Char(' ') + group->caption()).toStdString());
            ASSERT_EQ(group->form(), RibbonGroup::Form::Collapsed);
            // Both sides are booleans: a mean of 200 is light and fits only the black scheme, a
            // mean of 60 only the blue one.
            EXPECT_EQ(inkLightness(group->collapsedButton()->icon()) > 128, c.light);
        }
    }
}

} // namespace
