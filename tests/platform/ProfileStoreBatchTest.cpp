/*
 * Writes 501 values in one batch, then checks that they can be read inside the batch and through a
 * second store, and that the generation counter rises with writes but stays put for a batch that
 * only reads.
 */
#include "platform/ProfileStore.h"

#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

TEST(ProfileStoreBatch, WritesManyValuesInOneStepAndCountsWrites)
{
    TempProfile profile;
    ProfileStore store(profile.filePath(QStringLiteral("p.ini")));
    const quint64 before = store.generation();
    EXPECT_TRUE(store.batch([](ProfileStore::Batch& b) {
        EXPECT_EQ(b.readInt(QStringLiteral("S"), QStringLiteral("Count"), 0), 0);
        for (int i = 1; i <= 500; ++i)
            b.writeString(QStringLiteral("S"), QString::number(i), QStringLiteral("v%1").arg(i));
        b.writeInt(QStringLiteral("S"), QStringLiteral("Count"), 500);
        // Values written earlier in the batch read back before the save.
        EXPECT_EQ(b.readString(QStringLiteral("s"), QStringLiteral("250")), QStringLiteral("v250"));
        EXPECT_TRUE(b.contains(QStringLiteral("S"), QStringLiteral("COUNT")));
    }));
    EXPECT_GT(store.generation(), before);

    ProfileStore reopened(store.filePath());
    EXPECT_EQ(reopened.readInt(QStringLiteral("S"), QStringLiteral("Count"), 0), 500);
    EXPECT_EQ(reopened.readString(QStringLiteral("S"), QStringLiteral("500")),
              QStringLiteral("v500"));
    // The 500 numbered keys and Count itself make 501 names.
    EXPECT_EQ(reopened.keyNames(QStringLiteral("S")).size(), 501);

    const quint64 afterWrites = store.generation();
    EXPECT_TRUE(store.batch(
        [](ProfileStore::Batch& b) { b.readString(QStringLiteral("S"), QStringLiteral("1")); }));
    // Equality matters here: a reader that compares generations would otherwise throw away good
    // derived values after a batch that changed nothing.
    EXPECT_EQ(store.generation(), afterWrites);
    store.removeKey(QStringLiteral("S"), QStringLiteral("1"));
    // Removing a key changes what readers see, so it has to count like a write.
    EXPECT_GT(store.generation(), afterWrites);
}

} // namespace
