#include "platform/ProfileDerivedValue.h"

#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

int readK(ProfileStore& store)
{
    return store.readInt(QStringLiteral("S"), QStringLiteral("k"), 0);
}

// The kept value follows a write through the program at once, and an edit
// of the file by another program once the event loop has turned.
TEST(ProfileDerivedValue, FollowsWritesAndEditsByAnotherProgram)
{
    TempProfile profile;
    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    store->writeInt(QStringLiteral("S"), QStringLiteral("k"), 1);
    ProfileDerivedValue<int> kept(readK);
    EXPECT_EQ(kept.get(), 1);

    store->writeInt(QStringLiteral("S"), QStringLiteral("k"), 2);
    EXPECT_EQ(kept.get(), 2);

    QFile file(store->filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[S]\nk=30\n");
    file.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(kept.get(), 30);
}

} // namespace
