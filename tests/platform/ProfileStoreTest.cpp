/*
 * Checks the settings store against a real ini file in a temporary folder. Most tests write
 * through one store and read back through the same store, a second one or the raw file, which
 * covers name matching, escaping, defaults and odd texts. Others change the file from another
 * store, from outside or from several threads and check that nothing stale is read and nothing is
 * lost. The save that fails under a file-size limit takes two tests: one prepares the files and
 * starts a child process, the other runs in that child and does the save.
 */
#include "platform/ProfileStore.h"

#include "platform/WriteFailureSignals.h"
#include "support/ChildTestProcess.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// googletest builds a new fixture object for each test, so each one starts in its own empty
// folder, where profile.ini does not exist until something creates it.
class ProfileStoreTest : public ::testing::Test
{
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("profile.ini")); }
    QTemporaryDir m_dir;
};

TEST_F(ProfileStoreTest, MatchesSectionAndKeyNamesWithoutRegardToCase)
{
    ProfileStore store(path());
    store.writeString(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Server"),
                      QStringLiteral("mail.example.test"));
    EXPECT_EQ(store.readString(QStringLiteral("alert settings"), QStringLiteral("smtp SERVER")),
              QStringLiteral("mail.example.test"));

    // A second write with other letter case replaces the value, and the
    // spelling first written is kept.
    store.writeString(QStringLiteral("ALERT SETTINGS"), QStringLiteral("smtp server"),
                      QStringLiteral("other.example.test"));
    // One name in the list shows that the second write found the first key and did not add another
    // beside it.
    EXPECT_EQ(store.keyNames(QStringLiteral("Alert Settings")),
              QStringList{QStringLiteral("SMTP Server")});
    EXPECT_EQ(store.sectionNames(), QStringList{QStringLiteral("Alert Settings")});

    ProfileStore reopened(path());
    EXPECT_EQ(reopened.readString(QStringLiteral("Alert settings"), QStringLiteral("Smtp Server")),
              QStringLiteral("other.example.test"));
}

TEST_F(ProfileStoreTest, KeepsNamesWithSlashesAsOneSection)
{
    const QString section = QStringLiteral("https://rdap.example.test/v1/");
    // The text already holds %2F, which looks like an escaped slash. It must come back as those
    // three characters and not as a slash.
    const QString backslashed = QStringLiteral("a\\b/c%2F");
    {
        // The block ends the first store before the next one opens the same path.
        ProfileStore store(path());
        store.writeInt(section, QStringLiteral("Max Connections"), 4);
        store.writeString(backslashed, QStringLiteral("x/y\\z"), QStringLiteral("v"));
    }
    ProfileStore store(path());
    EXPECT_EQ(store.readInt(section, QStringLiteral("Max Connections"), -1), 4);
    EXPECT_EQ(store.readString(backslashed, QStringLiteral("x/y\\z")), QStringLiteral("v"));
    QStringList sections = store.sectionNames();
    // Sorted because the test does not rely on the order of the names; "a" then comes before "h".
    sections.sort();
    EXPECT_EQ(sections, (QStringList{backslashed, section}));
    EXPECT_EQ(store.keyNames(backslashed), QStringList{QStringLiteral("x/y\\z")});
}

TEST_F(ProfileStoreTest, ReadsHandWrittenListValueAsText)
{
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Ini readers such as QSettings can take an unquoted a,b for a list of two. The store has to
    // give the text back with its comma, and the quoted value without its quotes.
    f.write("[Settings]\nTokens=a,b\nQuoted=\"c,d\"\n");
    f.close();
    ProfileStore store(path());
    EXPECT_EQ(store.readString(QStringLiteral("Settings"), QStringLiteral("Tokens")),
              QStringLiteral("a,b"));
    EXPECT_EQ(store.readString(QStringLiteral("settings"), QStringLiteral("quoted")),
              QStringLiteral("c,d"));
}

TEST_F(ProfileStoreTest, GivesDefaultsForMissingOrUnreadableValues)
{
    ProfileStore store(path());
    store.writeString(QStringLiteral("S"), QStringLiteral("Word"), QStringLiteral("abc"));
    EXPECT_EQ(store.readString(QStringLiteral("S"), QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(store.readString(QStringLiteral("Nope"), QStringLiteral("x")), QString());
    EXPECT_EQ(store.readInt(QStringLiteral("S"), QStringLiteral("Missing"), 7), 7);
    // The key is there, but "abc" is not a number, so the default comes back just as for a missing
    // key.
    EXPECT_EQ(store.readInt(QStringLiteral("S"), QStringLiteral("Word"), 7), 7);
    EXPECT_FALSE(store.contains(QStringLiteral("S"), QStringLiteral("Missing")));
    EXPECT_TRUE(store.contains(QStringLiteral("s"), QStringLiteral("word")));
}

TEST_F(ProfileStoreTest, RoundTripsLongEmptyAndSpecialTexts)
{
    // Each of the 3000 characters takes two bytes in UTF-8, so mixing up bytes and characters
    // would show as a wrong length.
    const QString longText(3000, QChar(u'\u00E9'));
    // Brings together what an ini file could misread: outer spaces, a line break, semicolon,
    // quotes, equals sign, hash, brackets and a percent code, plus a character outside Latin-1.
    const QString tricky = QStringLiteral("  line1\nline2;\"quoted\" = #x [y] %20 \u4E2D ");
    {
        ProfileStore store(path());
        store.writeString(QStringLiteral("T"), QStringLiteral("Long"), longText);
        store.writeString(QStringLiteral("T"), QStringLiteral("Empty"), QString());
        store.writeString(QStringLiteral("T"), QStringLiteral("Tricky"), tricky);
        store.writeInt(QStringLiteral("T"), QStringLiteral("Negative"), -1);
    }
    ProfileStore store(path());
    EXPECT_EQ(store.readString(QStringLiteral("T"), QStringLiteral("Long")), longText);
    EXPECT_TRUE(store.contains(QStringLiteral("T"), QStringLiteral("Empty")));
    // An empty value that was stored is still a value, so the default "d" must not take its place.
    EXPECT_EQ(store.readString(QStringLiteral("T"), QStringLiteral("Empty"), QStringLiteral("d")),
              QString());
    EXPECT_EQ(store.readString(QStringLiteral("T"), QStringLiteral("Tricky")), tricky);
    EXPECT_EQ(store.readInt(QStringLiteral("T"), QStringLiteral("Negative"), 0), -1);

    // A lone half of a surrogate pair has no UTF-8 form: the file takes the
    // replacement character, and the save counts as whole.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    EXPECT_TRUE(store.writeString(QStringLiteral("T"), QStringLiteral("Lone"), lone));
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(QStringLiteral("Lone=a\uFFFDb").toUtf8()));
}

TEST_F(ProfileStoreTest, SeesWritesMadeThroughAnotherStoreOfTheSameFile)
{
    ProfileStore reader(path());
    ProfileStore writer(path());
    // This read comes before the first write, so the reader must later give up its finding that
    // the key is missing.
    EXPECT_EQ(reader.readString(QStringLiteral("S"), QStringLiteral("k")), QString());
    for (int i = 0; i < 20; ++i) {
        // Same length every time: only the replaced file tells the change.
        writer.writeString(QStringLiteral("S"), QStringLiteral("k"), QString::number(i % 10));
        // The event loop does not turn between write and read here: a change made through another
        // store must show at once. Neighbouring rounds write different digits, 9 then 0 for
        // instance, so a reader one round behind fails.
        ASSERT_EQ(reader.readString(QStringLiteral("s"), QStringLiteral("K")),
                  QString::number(i % 10));
    }
    writer.removeSection(QStringLiteral("S"));
    EXPECT_FALSE(reader.contains(QStringLiteral("S"), QStringLiteral("k")));
}

TEST_F(ProfileStoreTest, SeesTheFileChangedOutsideOnTheNextTurnOfTheEventLoop)
{
    ProfileStore store(path());
    store.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("mine"));
    EXPECT_EQ(store.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("mine"));
    // Another program replaces the file.
    QFile f(path() + QStringLiteral(".new"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[S]\nk=theirs\n");
    f.close();
    // QFile::rename does not replace an existing file, so the old one has to go first.
    QFile::remove(path());
    ASSERT_TRUE(QFile::rename(f.fileName(), path()));
    // A change from outside is promised only after the event loop has turned; without this step
    // the read could still give "mine".
    QCoreApplication::processEvents();
    // Taken after the event loop has turned but before the read, so the rise checked below has to
    // happen during the read that finds the new content.
    const quint64 generation = store.generation();
    EXPECT_EQ(store.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("theirs"));
    // What a reader derived from "mine" is no longer good.
    EXPECT_GT(store.generation(), generation);
}

TEST_F(ProfileStoreTest, RemovesKeysAndSections)
{
    ProfileStore store(path());
    store.writeInt(QStringLiteral("A"), QStringLiteral("k1"), 1);
    store.writeInt(QStringLiteral("A"), QStringLiteral("k2"), 2);
    store.writeInt(QStringLiteral("B"), QStringLiteral("k"), 3);
    // The names differ in letter case from those written, so removal has to match names the way
    // reading does.
    store.removeKey(QStringLiteral("a"), QStringLiteral("K1"));
    EXPECT_EQ(store.keyNames(QStringLiteral("A")), QStringList{QStringLiteral("k2")});
    store.removeSection(QStringLiteral("b"));
    EXPECT_EQ(store.sectionNames(), QStringList{QStringLiteral("A")});
}

TEST_F(ProfileStoreTest, ConcurrentIncrementsLoseNothing)
{
    constexpr int kThreads = 4;
    constexpr int kSteps = 50;
    ProfileStore store(path());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < kSteps; ++i) {
                // Read, add and write must be one step. If they were separate, two threads could
                // both read 7 and both write 8, and one increment would be lost. With 4 threads of
                // 50 steps the counter must end at exactly 200.
                store.updateInt(QStringLiteral("WS Rotate"), QStringLiteral("Counter"), 0,
                                [](int v) { return v + 1; });
                // Each thread also writes to a section of its own. A save built on old content
                // would drop or set back another thread's section, so each must end at 49, its
                // last step.
                store.writeString(QStringLiteral("Thread %1").arg(t), QStringLiteral("Last"),
                                  QString::number(i));
            }
        });
    }
    for (auto& th : threads)
        th.join();

    ProfileStore reopened(path());
    EXPECT_EQ(reopened.readInt(QStringLiteral("ws rotate"), QStringLiteral("counter"), 0),
              kThreads * kSteps);
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(reopened.readString(QStringLiteral("Thread %1").arg(t), QStringLiteral("Last")),
                  QString::number(kSteps - 1));
}

// Run under a file-size limit, a save that does not fit fails and leaves
// the settings file as it was, whole, or leaves none where there was none;
// the program carries on.
TEST_F(ProfileStoreTest, ASaveCutShortByTheFileSizeLimitKeepsTheOldFile)
{
    constexpr rlim_t kLimit = 1024;
    const QString real = m_dir.filePath(QStringLiteral("real.ini"));
    struct Case
    {
        const char* name;
        QString file; // the file the settings are in; none when empty
        bool linked;  // the settings file is a link to it
    };
    const Case cases[] = {
        {"a file larger than the limit", path(), false},
        {"no file yet", QString(), false},
        {"a link to a file larger than the limit", real, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        QFile::remove(real);
        if (!c.file.isEmpty()) {
            ProfileStore store(c.file);
            // The shortest value, whois0.example.test, has 19 characters, so the 100 values alone
            // take at least 1900 bytes, well above the limit of 1024.
            ASSERT_TRUE(store.batch([](ProfileStore::Batch& b) {
                for (int i = 0; i < 100; ++i)
                    b.writeString(QStringLiteral("Servers"), QStringLiteral("Server %1").arg(i),
                                  QStringLiteral("whois%1.example.test").arg(i));
            }));
        }
        if (c.linked) {
            ASSERT_TRUE(QFile::link(c.file, path()));
        }
        QFile file(c.file);
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        // Guards the setup: the file must be over the limit exactly when the case names one. With
        // no file, before is empty, and 0 > 1024 is false, as wanted.
        ASSERT_EQ(before.size() > qsizetype(kLimit), !c.file.isEmpty());
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);

        QProcessEnvironment environment;
        // The test in the child has no access to this fixture, so the path travels in the
        // environment.
        environment.insert(QStringLiteral("PROFILE_STORE_FILE"), path());
        ChildTestProcess copy(QStringLiteral("ProfileStoreUnderALimit.SavesPastIt"), environment);
        // The limit must hold for the child alone, since a later case saves a file of more than
        // 1024 bytes in this process.
        copy.limitFileSize(kLimit);
        ASSERT_TRUE(copy.start());
        EXPECT_TRUE(copy.passed()) << "the save fails, and the program carries on";

        if (!c.file.isEmpty()) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before);
        }
        // A save that put a new file at the name of the link, rather than at its target, would
        // turn the link into a plain file.
        EXPECT_EQ(QFileInfo(path()).isSymLink(), c.linked);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), files)
            << "no cut file or copy of the file is left behind";
    }
}

// The other side of the test above: ignores the signals as the program does
// at start, then saves more than the file-size limit allows.
TEST(ProfileStoreUnderALimit, SavesPastIt)
{
    if (!ChildTestProcess::isChild())
        GTEST_SKIP() << "runs only in a process started by a ProfileStoreTest";
    // Has to come before the write: on POSIX systems, passing the file-size limit raises SIGXFSZ,
    // which ends the process by default. When it is ignored, the write returns an error, and the
    // store can report it.
    WriteFailureSignals::ignore();
    ProfileStore store(qEnvironmentVariable("PROFILE_STORE_FILE"));
    // 2000 characters are over the limit of 1024 by themselves, so the save fails even in the case
    // that starts without a file.
    const QString value(2000, QLatin1Char('x'));
    EXPECT_FALSE(store.writeString(QStringLiteral("Added"), QStringLiteral("Key"), value));
    // What the store reads afterwards is the file as it stayed.
    EXPECT_FALSE(store.contains(QStringLiteral("Added"), QStringLiteral("Key")));
}

TEST(ProfileStoreNames, EscapingRoundTripsAndIsReversible)
{
    const QString cases[] = {
        QStringLiteral("plain"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
        QStringLiteral("100%"),  QStringLiteral("%2F"), QStringLiteral("General"),
        QStringLiteral(""),
    };
    for (const QString& c : cases) {
        SCOPED_TRACE(c.toStdString());
        const QString esc = ProfileStore::escapeName(c);
        EXPECT_FALSE(esc.contains(QLatin1Char('/')));
        EXPECT_FALSE(esc.contains(QLatin1Char('\\')));
        // Getting the exact name back means that no two of these names may share an escaped form:
        // the slash in "a/b" has to be escaped, and the percent sign in "%2F" must still be told
        // apart from it.
        EXPECT_EQ(ProfileStore::unescapeName(esc), c);
    }
}

} // namespace
