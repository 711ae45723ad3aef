/*
 * Checks that a project's keyword lists reach the disk on save and come back on open, and that the
 * file exists only while there are words to keep. Both tests fill the lists through one document
 * in an inner scope and read them through a second one, so what is compared has come from the file
 * and not from memory. The path is built by hand from the store, the project name and the file
 * name, so it must follow the name given to NewProject.
 */
#include "DocumentTestSupport.h"

#include "domaindata/KeywordListsFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QStringList kNames{QStringLiteral("My Keyword List-A"), QStringLiteral("My Keyword List-B"),
                         QStringLiteral("My Keyword List-C"), QStringLiteral("My Keyword List-D"),
                         QStringLiteral("My Keyword List-E")};

} // namespace

TEST_F(DocumentTest, TheFiveKeywordListsAreSavedAndReloaded)
{
    const QString file = store + QStringLiteral("shop/") + KeywordListsFile::FileName();
    {
        CKestravaDoc doc(&frame);
        ASSERT_TRUE(doc.NewProject(QStringLiteral("shop"), store));
        EXPECT_FALSE(QFileInfo::exists(file)) << "no keywords, no file";
        for (int i = 0; i < kNames.size(); ++i) {
            CUndoStringArray& list = doc.GetKeywordList(kNames.at(i));
            // List i gets i + 1 words, so lists of different lengths are saved and a swapped one
            // would show: the fifth ends with "word 4 4".
            for (int n = 0; n <= i; ++n)
                list << QStringLiteral("word %1 %2").arg(i).arg(n);
            // Gives each list a snapshot before saving, without which the zero snapshot count
            // after reloading would prove nothing.
            list.PushUndo();
        }
        // Leaves an empty list between filled ones, which must not shift the words of the lists
        // after it.
        doc.GetKeywordList(kNames.at(2)).clear();
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.DoFileSave());
    }
    CKestravaDoc reader(&frame);
    ASSERT_TRUE(reader.OpenProjectByName(QStringLiteral("shop"), store));
    EXPECT_EQ(reader.GetKeywordList(kNames.at(0)), QStringList{QStringLiteral("word 0 0")});
    EXPECT_EQ(reader.GetKeywordList(kNames.at(2)), QStringList());
    EXPECT_EQ(reader.GetKeywordList(kNames.at(4)).size(), 5);
    EXPECT_EQ(reader.GetKeywordList(kNames.at(4)).last(), QStringLiteral("word 4 4"));
    EXPECT_EQ(reader.GetKeywordList(kNames.at(1)).snapshotCount(), 0)
        << "the undo history is not part of the project";

    // Another project starts with empty lists, and a project whose lists
    // were emptied keeps no file.
    ASSERT_TRUE(reader.NewProject(QStringLiteral("other"), store));
    for (const QString& name : kNames)
        EXPECT_TRUE(reader.GetKeywordList(name).isEmpty()) << name.toStdString();
    ASSERT_TRUE(reader.OpenProjectByName(QStringLiteral("shop"), store));
    // The file exists at this point, so the save has to remove it rather than just not create it.
    for (const QString& name : kNames)
        reader.GetKeywordList(name).clear();
    reader.SetModifiedFlag();
    ASSERT_TRUE(reader.DoFileSave());
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(DocumentTest, ACutKeywordFileKeepsWhatWasReadAndABackup)
{
    const QString file = store + QStringLiteral("shop/") + KeywordListsFile::FileName();
    {
        CKestravaDoc doc(&frame);
        ASSERT_TRUE(doc.NewProject(QStringLiteral("shop"), store));
        doc.GetKeywordList(kNames.at(0)) << QStringLiteral("red car") << QStringLiteral("blue car");
        doc.GetKeywordList(kNames.at(1)) << QStringLiteral("bike");
        ASSERT_TRUE(doc.DoFileSave());
    }
    QFile cut(file);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    // Two missing bytes damage only the tail, so the first list must still come back with both
    // words.
    ASSERT_TRUE(cut.resize(cut.size() - 2));
    cut.close();

    CKestravaDoc reader(&frame);
    ASSERT_TRUE(reader.OpenProjectByName(QStringLiteral("shop"), store));
    EXPECT_EQ(reader.GetKeywordList(kNames.at(0)).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".bak")));
    EXPECT_TRUE(messageShownContaining(QStringLiteral("keywordlists.bin.bak")));
}
