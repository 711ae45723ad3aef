/*
 * Checks how stored whois replies are found and read back from a folder tree. The fixture builds a
 * temporary tree, each test writes the files it needs, and the static functions of
 * WhoisHistoryFiles are then asked for date stamps or text. Files lie under the first letter of
 * the domain, and their names hold the domain, a number that is one above the kind passed to the
 * functions, and the stamp. The tests also cover what must not be read: oversized files, things
 * that are not regular files, and names that could lead out of the folder.
 */
#include "domaindata/WhoisHistoryFiles.h"

#include "platform/RegistryProfile.h"
#include "support/PipeDeadline.h"
#include "support/TempProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>

namespace {

class WhoisHistoryFilesTest : public ::testing::Test
{
protected:
    // The slash at the end is needed because write() and the tests join relative paths to this
    // text directly. Nothing exists at the path until a test creates it.
    WhoisHistoryFilesTest() { folder = dir.path() + QStringLiteral("/whoisdata/"); }

    // The parent folders are made first, since opening a file for writing does not create them. A
    // failed ASSERT here ends only this helper, not the test that called it.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = folder + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Low byte first and no byte order mark: "n" (U+006E) becomes 6E 00. A mark is left out on
    // purpose, so that reading such a file exercises the UTF-16 default.
    static QByteArray utf16le(const QString& text)
    {
        QByteArray bytes;
        for (QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        return bytes;
    }

    TempProfile profile;
    QTemporaryDir dir;
    QString folder;
};

} // namespace

TEST_F(WhoisHistoryFilesTest, ListsOnlyOneDomainsFilesOfOneKindOldestFirst)
{
    const QString domain = QStringLiteral("brand.example");
    write(QStringLiteral("b/history/_brand.example_.1.2016-03-01.txt"),
          utf16le(QStringLiteral("new")));
    write(QStringLiteral("b/history/_brand.example_.1.2015-07-15.txt"),
          utf16le(QStringLiteral("old")));
    write(QStringLiteral("b/history/_brand.example_.1.2014-02-02.txt"),
          utf16le(QStringLiteral("older")));
    // A stamp that is no date is still listed, but DatedStamps() leaves it out.
    write(QStringLiteral("b/history/_brand.example_.1.someday.txt"), utf16le(QStringLiteral("x")));
    write(QStringLiteral("b/history/_brand.example_.2.2017-01-01.txt"),
          utf16le(QStringLiteral("r")));
    // This name differs from the wanted domain by one letter before the underscore, so a match on
    // the bare prefix "_brand.example" would wrongly take it.
    write(QStringLiteral("b/history/_brand.examples_.1.2018-01-01.txt"),
          utf16le(QStringLiteral("o")));
    write(QStringLiteral("b/history/_other.example_.1.2019-01-01.txt"),
          utf16le(QStringLiteral("o")));

    // Kind 0 selects the files numbered 1: three dated stamps and "someday" make four. The order
    // is checked only after DatedStamps(), and it is oldest first although the files were written
    // newest first.
    const QStringList registry = WhoisHistoryFiles::ListHistoryStamps(folder, domain, 0);
    EXPECT_EQ(registry.size(), 4);
    EXPECT_EQ(WhoisHistoryFiles::DatedStamps(registry),
              (QStringList{QStringLiteral("2014-02-02"), QStringLiteral("2015-07-15"),
                           QStringLiteral("2016-03-01")}));
    EXPECT_EQ(WhoisHistoryFiles::ListHistoryStamps(folder, domain, 1),
              QStringList{QStringLiteral("2017-01-01")});
    EXPECT_TRUE(
        WhoisHistoryFiles::ListHistoryStamps(folder, QStringLiteral("none.example"), 0).isEmpty());
    EXPECT_TRUE(WhoisHistoryFiles::ListHistoryStamps(QString(), domain, 0).isEmpty());
}

TEST_F(WhoisHistoryFilesTest, ReadsByByteOrderMarkOrAsUtf16)
{
    const QString domain = QStringLiteral("brand.example");
    write(QStringLiteral("b/history/_brand.example_.1.2015-07-15.txt"),
          utf16le(QStringLiteral("Domain: BRAND.EXAMPLE\r\nRegistrar: R\r\n")));
    // The first three bytes are the UTF-8 byte order mark. It selects UTF-8 for this file, so C3
    // A9 becomes one character, and the mark itself is not part of the text.
    write(QStringLiteral("b/history/_brand.example_.2.2015-07-15.txt"),
          QByteArray("\xEF\xBB\xBFRegistrar: Caf\xC3\xA9\n"));
    // Each CR LF pair becomes a single "\n", and one more "\n" is added at the end, hence the two
    // after "Registrar: R".
    EXPECT_EQ(WhoisHistoryFiles::ReadHistoryFile(folder, domain, 0, QStringLiteral("2015-07-15")),
              QStringLiteral("Domain: BRAND.EXAMPLE\nRegistrar: R\n\n"));
    EXPECT_EQ(WhoisHistoryFiles::ReadHistoryFile(folder, domain, 1, QStringLiteral("2015-07-15")),
              QStringLiteral("Registrar: Caf\u00e9\n\n"));
    EXPECT_TRUE(WhoisHistoryFiles::ReadHistoryFile(folder, domain, 0, QStringLiteral("2020-01-01"))
                    .isEmpty());
}

// Only a regular file within the limit is read; anything else gives a
// reason, without waiting on it.
TEST_F(WhoisHistoryFilesTest, ReadsOnlyARegularFileWithinTheLimit)
{
    const QString domain = QStringLiteral("brand.example");
    const QString path = folder + QStringLiteral("b/history/_brand.example_.1.2015-07-15.txt");
    // Sparse: the size is there without the disk space.
    const auto sized = [&](qint64 bytes) {
        // Writing an empty file first gives resize() something to extend; the bytes it adds read
        // as zeros.
        write(QStringLiteral("b/history/_brand.example_.1.2015-07-15.txt"), QByteArray());
        ASSERT_TRUE(QFile::resize(path, bytes));
    };
    const QString notAFile = QStringLiteral("It is not a file but a pipe, a device or a folder.");
    struct Case
    {
        const char* name;
        std::function<void()> make;
        // The file at the limit holds zeros without a byte order mark, so every two bytes make one
        // character. With 4 MiB that is 2,097,152 characters, plus the added "\n".
        qsizetype characters; // of the text read, the "\n" at its end included
        // Empty for the missing file as well: that there is no such reply is not reported as an
        // error.
        QString error;
    };
    const Case cases[] = {
        {"a file at the limit", [&] { sized(WhoisHistoryFiles::kMaxFileBytes); },
         WhoisHistoryFiles::kMaxFileBytes / 2 + 1, QString()},
        {"a file beyond the limit", [&] { sized(WhoisHistoryFiles::kMaxFileBytes + 1); }, 0,
         QStringLiteral("The file is larger than 4 MiB, far more than a whois reply takes.")},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         0, notAFile},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, 0, notAFile},
        {"nothing", [] {}, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases all use the same path, so the pipe or folder of the case before has to go
        // first. The parent folder is then made again, because mkfifo() does not create it.
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("b/history")));
        c.make();
        // Opening a pipe for reading can block until a writer appears. The deadline therefore has
        // to exist before the read starts, and fired() tells afterwards whether it was needed.
        const PipeDeadline deadline(path, std::chrono::seconds(10));
        QString error;
        const QString text = WhoisHistoryFiles::ReadHistoryFile(
            folder, domain, 0, QStringLiteral("2015-07-15"), &error);
        EXPECT_FALSE(deadline.fired()) << "the read waited on the pipe";
        EXPECT_EQ(text.size(), c.characters);
        EXPECT_EQ(error.toStdString(), c.error.toStdString());
    }
}

TEST_F(WhoisHistoryFilesTest, HostileNamesNeverReachTheFileSystem)
{
    // A file the hostile names would reach if they were used in a path.
    write(QStringLiteral("secret.txt"), utf16le(QStringLiteral("secret")));
    // Path separators of both kinds, leading and doubled dots, wildcards that would match other
    // files in a name filter, a control character and the empty name.
    const char* hostile[] = {
        "../../etc/passwd", "a/b.example",
        "a\\b.example",     "..",
        ".hidden.example",  "two..dots.example",
        "star*.example",    "what?.example",
        "tab\t.example",    "",
    };
    // Each name goes to the check itself and to both functions that build paths, so that neither
    // can drop the check unnoticed.
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        const QString domain = QString::fromLatin1(name);
        EXPECT_FALSE(WhoisHistoryFiles::IsSafeDomainName(domain));
        EXPECT_TRUE(WhoisHistoryFiles::ListHistoryStamps(folder, domain, 0).isEmpty());
        EXPECT_TRUE(
            WhoisHistoryFiles::ReadHistoryFile(folder, domain, 0, QStringLiteral("2015-01-01"))
                .isEmpty());
    }
    // The domain is acceptable here; it is the stamp that holds the path, so the stamp needs a
    // check of its own.
    EXPECT_TRUE(WhoisHistoryFiles::ReadHistoryFile(folder, QStringLiteral("brand.example"), 0,
                                                   QStringLiteral("../../../secret"))
                    .isEmpty());
    // The check must not refuse real names: Punycode, letters beyond ASCII, underscores and
    // hyphens pass. fromUtf8() is needed for the accented letter, which fromLatin1() would split
    // in two.
    for (const char* name :
         {"brand.example", "xn--caf-dma.example", "café.example", "a_b-c.example"})
        EXPECT_TRUE(WhoisHistoryFiles::IsSafeDomainName(QString::fromUtf8(name))) << name;
}

TEST_F(WhoisHistoryFilesTest, FolderComesFromTheSettingWithASeparatorAtTheEnd)
{
    // The setting is stored without a slash at the end, and the expected folder has one, as the
    // joining of paths requires.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Whois Data Path"),
                       folder + QStringLiteral("sub"));
    EXPECT_EQ(WhoisHistoryFiles::HistoryFolder(), folder + QStringLiteral("sub/"));
}
