/*
 * Checks how a combo box keeps its entry history in the application profile: what Init reads, what
 * AddEntry changes and what the profile holds once the box is gone. The helpers write and read the
 * stored form directly, a Count, entries keyed from "1" and a Selection, so that a test can
 * compare the profile with the widget. Each test creates its TempProfile before it touches the
 * registry. Several tests keep the box in an inner scope, because closing it writes to the profile
 * and the result can be read only afterwards.
 */
#include "uikit/CPersistentComboBox.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSection = QStringLiteral("Test History");

// Keys start at 1 while the list index starts at 0, so {"one", "two"} gives Count 2, "1" = one and
// "2" = two. Keys left by a longer list written earlier are not removed; Count alone marks the
// end.
void storeList(const QStringList& entries, const QString& selection = QString())
{
    auto store = ProfileRegistry::application();
    store->writeInt(kSection, QStringLiteral("Count"), int(entries.size()));
    for (int i = 0; i < entries.size(); ++i)
        store->writeString(kSection, QString::number(i + 1), entries[i]);
    store->writeString(kSection, QStringLiteral("Selection"), selection);
}

QStringList storedList()
{
    auto store = ProfileRegistry::application();
    QStringList list;
    // The default 0 makes a section without a Count read as an empty list.
    const int count = store->readInt(kSection, QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i)
        list << store->readString(kSection, QString::number(i));
    return list;
}

QStringList items(const QComboBox& combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

} // namespace

TEST(CPersistentComboBox, LoadsTheStoredListAndSelection)
{
    TempProfile profile;
    storeList({QStringLiteral("one"), QStringLiteral("  two  "), QStringLiteral("   ")},
              QStringLiteral("two"));
    CPersistentComboBox combo;
    combo.Init(kSection, 100, true);
    // Trimming drops the blank entry and the spaces.
    EXPECT_EQ(items(combo), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("two"));
}

TEST(CPersistentComboBox, StoredCountBeyondTheLimitReadsOnlyTheLimit)
{
    TempProfile profile;
    QStringList many;
    for (int i = 1; i <= 40; ++i)
        many << QStringLiteral("entry %1").arg(i);
    storeList(many);
    {
        CPersistentComboBox combo;
        combo.Init(kSection, 5, false);
        // With a limit of 5 the list may hold one entry more, so the first six of the 40 stored
        // entries are expected.
        ASSERT_EQ(items(combo), many.mid(0, 6));
    }
    // A damaged count far past the entries must not be walked to its end.
    ProfileRegistry::application()->writeInt(kSection, QStringLiteral("Count"), 2000000000);
    // The first box is already destroyed here, and the new one must show the same six entries
    // although Count now claims two billion.
    CPersistentComboBox combo;
    combo.Init(kSection, 5, false);
    EXPECT_EQ(items(combo), many.mid(0, 6));
}

TEST(CPersistentComboBox, ReEnteredTextMovesToTopAsTyped)
{
    TempProfile profile;
    storeList({QStringLiteral("alpha"), QStringLiteral("example")});
    {
        CPersistentComboBox combo;
        combo.Init(kSection);
        // This differs from the stored "example" only in case and so counts as the same entry: the
        // old spelling goes, the new one takes the top and alpha moves down to second.
        QString text = QStringLiteral("Example");
        EXPECT_TRUE(combo.AddEntry(text));
    }
    EXPECT_EQ(storedList(), (QStringList{QStringLiteral("Example"), QStringLiteral("alpha")}));
}

TEST(CPersistentComboBox, ListGrowsToOneAboveTheMaximumAndStays)
{
    TempProfile profile;
    QStringList full;
    for (int i = 0; i < 4; ++i)
        full << QStringLiteral("entry %1").arg(i);
    storeList(full);
    CPersistentComboBox combo;
    // The four stored entries already fill a list whose maximum is 3. A fifth pushes out the last
    // one, entry 3, which leaves new, entry 0, entry 1 and entry 2.
    combo.Init(kSection, 3, false);
    QString text = QStringLiteral("new");
    EXPECT_TRUE(combo.AddEntry(text));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("new"));
    EXPECT_EQ(combo.itemText(3), QStringLiteral("entry 2"));
}

TEST(CPersistentComboBox, ClearWordEmptiesTheStoredList)
{
    TempProfile profile;
    storeList({QStringLiteral("a"), QStringLiteral("b")});
    // Held by pointer so that the test can destroy the box at a chosen point and look at the
    // profile both before and after.
    auto combo = std::make_unique<CPersistentComboBox>();
    combo->Init(kSection, 100, true);
    combo->setEditText(QStringLiteral("<CLEAR>"));
    QString text = QStringLiteral(" <CLEAR> ");
    EXPECT_FALSE(combo->AddEntry(text));
    EXPECT_EQ(text, QStringLiteral("<CLEAR>")); // the caller's text is trimmed too
    EXPECT_EQ(combo->count(), 0);
    auto store = ProfileRegistry::application();
    // The default -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->readInt(kSection, QStringLiteral("Count"), -1), 0);
    EXPECT_FALSE(store->contains(kSection, QStringLiteral("1")));
    EXPECT_EQ(combo->currentText(), QStringLiteral("<CLEAR>"));
    // Closing with the word still typed stores it as the only entry.
    combo.reset();
    EXPECT_EQ(storedList(), QStringList{QStringLiteral("<CLEAR>")});
    EXPECT_EQ(store->readString(kSection, QStringLiteral("Selection")), QStringLiteral("<CLEAR>"));
}

TEST(CPersistentComboBox, EmptyOrBlankEntriesAreRefused)
{
    TempProfile profile;
    CPersistentComboBox combo;
    combo.Init(kSection, 100, true);
    for (const QString& typed : {QString(), QStringLiteral("   ")}) {
        // AddEntry changes the text it is given, so it needs a variable and not the const loop
        // value.
        QString text = typed;
        EXPECT_FALSE(combo.AddEntry(text));
    }
    EXPECT_EQ(combo.count(), 0);
}

TEST(CPersistentComboBox, EmptyEditFieldOnCloseKeepsTheList)
{
    TempProfile profile;
    storeList({QStringLiteral("kept")}, QStringLiteral("kept"));
    {
        CPersistentComboBox combo;
        combo.Init(kSection);
        combo.setEditText(QString());
    }
    EXPECT_EQ(storedList(), QStringList{QStringLiteral("kept")});
    // A missing Selection key would give the default "x". An empty result therefore shows that an
    // empty selection really replaced "kept".
    EXPECT_EQ(ProfileRegistry::application()->readString(kSection, QStringLiteral("Selection"),
                                                         QStringLiteral("x")),
              QString());
}

TEST(CPersistentComboBox, WithoutSectionNothingIsStored)
{
    TempProfile profile;
    {
        // Init is not called, so the box has no section to store under. Neither MoveToTop nor
        // closing the box may write anything.
        CPersistentComboBox combo;
        combo.setEditText(QStringLiteral("typed"));
        EXPECT_FALSE(combo.MoveToTop(QStringLiteral("typed")));
    }
    EXPECT_TRUE(ProfileRegistry::application()->keyNames(kSection).isEmpty());
}
