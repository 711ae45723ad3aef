/*
 * Checks that a splitter remembers the size of its first pane in the profile and takes it back in
 * LoadPaneSizes. The section name is the profile key plus a suffix for the direction, and the
 * value is a Height for a vertical splitter and a Width for a horizontal one, so the two
 * directions do not overwrite each other. The tests cover saving by the time the splitter is
 * destroyed, the default key, and a load that comes before the layout has given the splitter its
 * size.
 */
#include "uikit/CTWSplitterWnd.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// One direction with the section and key it must write, and the section of the other direction,
// which must stay empty.
struct Case
{
    Qt::Orientation orientation;
    const char* section;
    const char* key;
    const char* otherSection;
};

// addWidget hands the labels over to the splitter, which deletes them.
void makePanes(CTWSplitterWnd& splitter)
{
    splitter.addWidget(new QLabel(QStringLiteral("first")));
    splitter.addWidget(new QLabel(QStringLiteral("second")));
    splitter.resize(600, 600);
    splitter.show();
}

} // namespace

TEST(CTWSplitterWnd, FirstPaneSizeIsRememberedPerDirection)
{
    const Case cases[] = {
        {Qt::Vertical, "DetailView Splitter-Row", "Height", "DetailView Splitter-Column"},
        {Qt::Horizontal, "DetailView Splitter-Column", "Width", "DetailView Splitter-Row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TempProfile profile;
        auto store = ProfileRegistry::application();
        {
            CTWSplitterWnd splitter(c.orientation);
            splitter.SetProfileKey(QStringLiteral("DetailView Splitter"));
            makePanes(splitter);
            splitter.LoadPaneSizes();
            EXPECT_EQ(splitter.sizes().value(0), 200); // nothing stored yet
            // Zero is a size worth remembering: the second splitter must open with 0 and not with
            // the 200 used when nothing is stored.
            splitter.setSizes({0, 600});               // dragged to nothing
        }
        EXPECT_EQ(store->readInt(QString::fromLatin1(c.section), QString::fromLatin1(c.key), -1),
                  0);
        EXPECT_TRUE(store->keyNames(QString::fromLatin1(c.otherSection)).isEmpty());

        CTWSplitterWnd again(c.orientation);
        again.SetProfileKey(QStringLiteral("DetailView Splitter"));
        makePanes(again);
        again.LoadPaneSizes();
        EXPECT_EQ(again.sizes().value(0), 0);
    }
}

TEST(CTWSplitterWnd, DefaultKeyAndStoredSize)
{
    TempProfile profile;
    ProfileRegistry::application()->writeInt(QStringLiteral("Splitter-Column"),
                                             QStringLiteral("Width"), 321);
    // Neither a direction nor a key is given, and the size must still come from "Splitter-Column",
    // so the defaults are horizontal and "Splitter".
    CTWSplitterWnd splitter;
    makePanes(splitter);
    splitter.LoadPaneSizes();
    EXPECT_EQ(splitter.sizes().value(0), 321);
}

TEST(CTWSplitterWnd, SizesLoadedBeforeTheFirstLayoutWaitForTheRealSize)
{
    TempProfile profile;
    ProfileRegistry::application()->writeInt(QStringLiteral("Splitter-Row"),
                                             QStringLiteral("Height"), 150);
    QWidget window;
    window.resize(400, 600);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new CTWSplitterWnd(Qt::Vertical);
    layout->addWidget(splitter);
    splitter->addWidget(new QLabel(QStringLiteral("first")));
    splitter->addWidget(new QLabel(QStringLiteral("second")));
    int applied = 0;
    QObject::connect(splitter, &CTWSplitterWnd::paneSizesApplied, [&applied] { ++applied; });
    splitter->LoadPaneSizes(); // as a frame does while it is made
    EXPECT_TRUE(splitter->hasPendingPaneSizes());
    // The stored 150 is still waiting to be applied. A save that wrote the current sizes now would
    // lose it, which the last check of this test would show.
    splitter->SavePaneSizes(); // nothing laid out: the stored size stays
    window.show();
    EXPECT_EQ(applied, 1);
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], 150);
    // The second pane gets what the first pane and the handle leave of the 600 pixels; a handle of
    // 5 would give 445.
    EXPECT_EQ(sizes[1], 600 - 150 - splitter->handleWidth());
    EXPECT_EQ(ProfileRegistry::application()->readInt(QStringLiteral("Splitter-Row"),
                                                      QStringLiteral("Height"), -1),
              150);
}
