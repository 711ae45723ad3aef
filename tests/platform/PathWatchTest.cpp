/*
 * Checks what a watch on one file path reports, using real changes in a temporary folder tree. The
 * first test runs a table of changes, each on a fresh tree with a fresh watch: watch, arm, make
 * the change, then compare quiet() with what the table expects. The second test hands over paths
 * that the watch refuses and checks that it is not quiet afterwards, even when armed.
 */
#include "platform/PathWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

// A short write counts as failure, not just a failed open. The file is closed on return, so no
// handle of this helper stays open while a test looks at the watch.
bool writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

// What the watch reports is seen by the very next look. Writes through a
// file opened before (the common case) are not reported at all.
TEST(PathWatch, ReportsWhatMayChangeTheFileAtItsPath)
{
    struct Case
    {
        const char* name;
        // Gets the handle that is still open as well as the names, since the first case has to
        // write without opening the file again.
        std::function<void(const QString& root, const QString& file, QFile& open)> change;
        bool reported;
    };
    const Case cases[] = {
        {"written through a file opened before",
         [](const QString&, const QString&, QFile& open) {
             ASSERT_EQ(open.write("more"), 4);
             ASSERT_TRUE(open.flush());
         },
         false},
        {"another file made beside it",
         [](const QString& root, const QString&, QFile&) {
             ASSERT_TRUE(writeFile(root + "/a/b/other.txt", "x", QIODevice::WriteOnly));
         },
         false},
        {"removed",
         [](const QString&, const QString& file, QFile&) { ASSERT_TRUE(QFile::remove(file)); },
         true},
        {"renamed",
         [](const QString&, const QString& file, QFile&) {
             ASSERT_TRUE(QFile::rename(file, file + ".old"));
         },
         true},
        {"another moved over it",
         [](const QString& root, const QString& file, QFile&) {
             ASSERT_TRUE(writeFile(root + "/a/b/new.txt", "x", QIODevice::WriteOnly));
             // The C rename puts the new file over an existing one in a single step; QFile::rename
             // would refuse because the target exists.
             ASSERT_EQ(::rename(QFile::encodeName(root + "/a/b/new.txt").constData(),
                                QFile::encodeName(file).constData()),
                       0);
         },
         true},
        {"emptied by another program",
         [](const QString&, const QString& file, QFile&) {
             // Opening with Truncate already cuts the 4 bytes of "line" away, through a handle
             // other than the one held open.
             ASSERT_TRUE(writeFile(file, "", QIODevice::WriteOnly | QIODevice::Truncate));
         },
         true},
        {"its folder renamed",
         [](const QString& root, const QString&, QFile&) {
             ASSERT_TRUE(QDir().rename(root + "/a/b", root + "/a/c"));
         },
         true},
        {"a folder above renamed",
         [](const QString& root, const QString&, QFile&) {
             ASSERT_TRUE(QDir().rename(root + "/a", root + "/z"));
         },
         true},
        {"its folder removed",
         [](const QString& root, const QString&, QFile&) {
             ASSERT_TRUE(QDir(root + "/a/b").removeRecursively());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.path();
        ASSERT_TRUE(QDir().mkpath(root + "/a/b"));
        const QString file = root + "/a/b/log.txt";
        ASSERT_TRUE(writeFile(file, "line", QIODevice::WriteOnly));
        QFile open(file);
        // Opened before the watch starts, so that the opening itself cannot count as a change.
        ASSERT_TRUE(open.open(QIODevice::Append));

        PathWatch watch;
        ASSERT_TRUE(watch.watch(QFile::encodeName(file)));
        watch.arm();
        // Without this look, a watch that is never quiet would pass all the cases marked as
        // reported.
        EXPECT_TRUE(watch.quiet());
        c.change(root, file, open);
        EXPECT_EQ(watch.quiet(), !c.reported);
        // Armed again, it reports only what comes after.
        watch.arm();
        // This must hold even where the file or its folder is gone by now: arming drops the
        // earlier report.
        EXPECT_TRUE(watch.quiet());
    }
}

TEST(PathWatch, IsNeverQuietWhereItCannotWatch)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    ASSERT_TRUE(QDir().mkpath(root + "/real"));
    ASSERT_TRUE(writeFile(root + "/real/log.txt", "line", QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(root + "/real", root + "/link"));
    // A link on the way: a watch would follow the folder, not the name.
    for (const QString& path : {root + "/link/log.txt", root + "/real/../real/log.txt",
                                QStringLiteral("log.txt"), root + "/missing/log.txt"}) {
        SCOPED_TRACE(path.toStdString());
        PathWatch watch;
        // The first two paths do lead to the existing file, so they are refused for their form,
        // not because nothing is found there.
        EXPECT_FALSE(watch.watch(QFile::encodeName(path)));
        watch.arm();
        // Arming must not make a refused watch look quiet, or an unwatched file would pass for an
        // unchanged one.
        EXPECT_FALSE(watch.quiet());
    }
}

} // namespace
