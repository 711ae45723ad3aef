#include "uikit/CTWSplitterWnd.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

struct Case
{
    Qt::Orientation orientation;
    const char* section;
    const char* key;
    const char* otherSection;
};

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
    CTWSplitterWnd splitter;
    makePanes(splitter);
    splitter.LoadPaneSizes();
    EXPECT_EQ(splitter.sizes().value(0), 321);
}
