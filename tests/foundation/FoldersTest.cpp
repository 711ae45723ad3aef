/*
 * Checks where the program looks for its folders and which of them it creates on the way. The
 * fixture points the environment at a temporary home and the profile at a temporary store, so
 * lookups and new folders stay inside them. Results follow from three sources: the override
 * variable, the usual home variables and the data directory stored in the profile. The remaining
 * tests cover listing subfolders, cutting the file name from a path and the program's own folder.
 */
#include "foundation/Folders.h"

#include "ScopedEnv.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// A temporary profile and a temporary home; the data-folder override is
/// off unless a test sets it.
class FoldersTest : public ::testing::Test
{
protected:
    FoldersTest()
    {
        // With the override and XDG_DATA_HOME given no value, the lookup falls through to
        // .local/share under HOME. A value inherited from the machine would otherwise win and
        // break the expected paths.
        env.set("KESTRAVA_DATA_DIR", QByteArray());
        env.set("XDG_DATA_HOME", QByteArray());
        env.set("XDG_CONFIG_HOME", home.path().toLocal8Bit() + "/.config");
        env.set("HOME", home.path().toLocal8Bit());
    }

    QString homePath(const QString& relative) const { return home.path() + relative; }

    TempProfile profile;
    QTemporaryDir home;
    ScopedEnv env;
};

TEST_F(FoldersTest, DataDirectoryDefaultsToTheProgramsDataFolder)
{
    const QString expected = homePath(QStringLiteral("/.local/share/Kestrava/Projects/"));
    EXPECT_EQ(GetAppDataFolder(), homePath(QStringLiteral("/.local/share/Kestrava/")));
    EXPECT_EQ(GetDataDirectory(), expected);
    // Asking for the directory also creates it, as nothing in this test does so itself.
    EXPECT_TRUE(QFileInfo(expected).isDir());
    // The default is not written back.
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory")),
              QString());
}

TEST_F(FoldersTest, OverrideStandsInForTheApplicationDataFolder)
{
    QTemporaryDir root;
    env.set("KESTRAVA_DATA_DIR", root.path().toLocal8Bit());
    // The override replaces only the .local/share part; the program's own subfolders are still
    // added below it.
    EXPECT_EQ(GetDataDirectory(), root.path() + QStringLiteral("/Kestrava/Projects/"));
    QString documents;
    ASSERT_TRUE(GetDocumentsSubfolder(QStringLiteral("Reports"), documents));
    EXPECT_EQ(documents, root.path() + QStringLiteral("/Documents/Reports/"));
    EXPECT_TRUE(QFileInfo(documents).isDir());
    // While the override holds, nothing may be created under the home folder.
    EXPECT_FALSE(QFileInfo::exists(homePath(QStringLiteral("/.local"))));
}

TEST_F(FoldersTest, ApplicationDataFolderFollowsEachVariableSetAnew)
{
    QTemporaryDir other;
    const QByteArray otherPath = other.path().toLocal8Bit();
    struct Step
    {
        const char* variable;
        QByteArray value;
        QString expected;
    };
    // The steps build on each other, as each leaves its variable set for the next. Clearing the
    // override in the third brings back the "/data" of the first, and clearing that falls back to
    // HOME. The first value ends in a slash, which the result drops.
    const Step steps[] = {
        {"XDG_DATA_HOME", otherPath + "/data/", other.path() + QStringLiteral("/data")},
        {"KESTRAVA_DATA_DIR", otherPath + "/override", other.path() + QStringLiteral("/override")},
        {"KESTRAVA_DATA_DIR", QByteArray(), other.path() + QStringLiteral("/data")},
        {"XDG_DATA_HOME", QByteArray(), homePath(QStringLiteral("/.local/share"))},
        {"HOME", otherPath, other.path() + QStringLiteral("/.local/share")},
    };
    QString found;
    // Looked up once before any change, so a result remembered from this call would show in the
    // steps.
    ASSERT_TRUE(GetSpecialFolder(SpecialFolder::AppData, found));
    EXPECT_EQ(found, homePath(QStringLiteral("/.local/share")));
    for (const Step& step : steps) {
        // The parentheses make a std::string first; adding the two plain character pointers would
        // not compile.
        SCOPED_TRACE(step.variable + (" = " + step.value.toStdString()));
        env.set(step.variable, step.value);
        ASSERT_TRUE(GetSpecialFolder(SpecialFolder::AppData, found));
        EXPECT_EQ(found, step.expected);
    }
}

TEST_F(FoldersTest, StoredDataDirectoryGainsASlashAndIsCreated)
{
    const QString store = homePath(QStringLiteral("/Store"));
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), store);
    EXPECT_EQ(GetDataDirectory(), store + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(store).isDir());

    // A stored path that already ends in a slash must not gain a second one.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"),
                       store + QLatin1Char('/'));
    EXPECT_EQ(GetDataDirectory(), store + QLatin1Char('/'));
}

TEST_F(FoldersTest, DataSubfolderNeedsOneFolderName)
{
    const QString store = homePath(QStringLiteral("/Store"));
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Data Directory"), store);
    EXPECT_EQ(GetDataSubfolder(QStringLiteral("Main")), store + QStringLiteral("/Main/"));
    EXPECT_TRUE(QFileInfo(store + QStringLiteral("/Main")).isDir());

    // These names would mean the directory itself, its parent, a folder outside it or a nested
    // path. Each gives an empty string instead of a folder.
    for (const QString& bad : {QString(), QStringLiteral(".."), QStringLiteral("."),
                               QStringLiteral("../Escape"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(GetDataSubfolder(bad), QString());
    }
    // The refused names must not have created anything either, inside the store or beside it.
    QStringList made;
    ListSubfolders(store, made);
    EXPECT_EQ(made, QStringList{QStringLiteral("Main")});
    EXPECT_FALSE(QFileInfo::exists(homePath(QStringLiteral("/Escape"))));
}

TEST_F(FoldersTest, ListsOnlySubfoldersSortedByName)
{
    const QDir dir(home.path());
    for (const char* name : {"beta", "Alpha", ".hidden", "gamma"})
        dir.mkpath(QLatin1String(name));
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A link to a folder is listed like a folder, which makes five entries with the hidden one;
    // the plain file is left out.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("gamma")), dir.filePath(QStringLiteral("link"))));

    QStringList list{QStringLiteral("stale")};
    EXPECT_EQ(ListSubfolders(home.path(), list), 5);
    EXPECT_EQ(list, (QStringList{QStringLiteral(".hidden"), QStringLiteral("Alpha"),
                                 QStringLiteral("beta"), QStringLiteral("gamma"),
                                 QStringLiteral("link")}));

    // Filled again to show that a failed listing still empties the list.
    list = QStringList{QStringLiteral("stale")};
    EXPECT_EQ(ListSubfolders(QString(), list), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(ListSubfolders(homePath(QStringLiteral("/missing")), list), 0);
    // The path of a file gives no entries, just like a missing folder.
    EXPECT_EQ(ListSubfolders(dir.filePath(QStringLiteral("notes.txt")), list), 0);
}

TEST(Folders, FileNameIsTheTextAfterTheLastSlash)
{
    struct Case
    {
        QString path;
        QString name;
    };
    // A path that ends in a slash has an empty file name, not the name of its last folder.
    const Case cases[] = {
        {QStringLiteral("/home/u/list.csv"), QStringLiteral("list.csv")},
        {QStringLiteral("list.csv"), QStringLiteral("list.csv")},
        {QStringLiteral("/home/u/"), QString()},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FileNameFromPath(c.path), c.name);
    }
}

TEST(Folders, ModuleFolderIsTheProgramsFolder)
{
    const QString folder = GetModuleFolder();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    // Compared as QDir because applicationDirPath() has no slash at its end, while the folder
    // does.
    EXPECT_EQ(QDir(folder), QDir(QCoreApplication::applicationDirPath()));
}

} // namespace
