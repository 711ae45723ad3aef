/*
 * Checks how text files are decoded, written and replaced, by comparing exact bytes on disk with
 * exact texts. Each test works in its own temporary folder through the fixture's write and read.
 * One test watches the sizes of allocations through the address sanitizer and is skipped without
 * it. Another starts a copy of the test program under a file size limit, in which
 * WritingUnderAFileSizeLimit does the actual checking.
 */
#include "foundation/TextFiles.h"

#include "platform/WriteFailureSignals.h"
#include "support/ChildTestProcess.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

// GCC says the address sanitizer is on by a macro; Clang 14 only through
// __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRAVA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(KESTRAVA_ADDRESS_SANITIZER)
// From the sanitizer runtime; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
#define KESTRAVA_HAVE_MALLOC_HOOKS 1
#endif

namespace {

#ifdef KESTRAVA_HAVE_MALLOC_HOOKS
/// The largest allocation seen while watching is on; the sanitizer's hooks
/// cannot be removed again, so they only record when asked.
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};

// Runs inside the allocator, so it must not allocate, which would call it again; it touches
// nothing but the two atomics.
void onMalloc(const volatile void*, size_t size)
{
    if (!g_watching.load())
        return;
    size_t seen = g_largest.load();
    // A failed exchange loads the current maximum into seen, so the loop ends as soon as this size
    // is stored or another thread has stored one at least as large.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
}

// Does nothing; the hooks are installed as a pair.
void onFree(const volatile void*) {}
#endif

class TextFilesTest : public ::testing::Test
{
protected:
    // Each call makes a new file, so several can exist side by side within a test. The file is
    // closed on return, and its bytes are on disk before the caller opens the path.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("file%1.txt").arg(++m_count));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened yields a marker text, so that it is not taken for an empty
        // file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;

private:
    int m_count = 0;
};

TEST_F(TextFilesTest, ReadsEachEncodingByItsMarksAndBytes)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    // Arrays with zero bytes carry their length, since they would otherwise end at the first zero.
    // The literals are split after the marks because a hex escape would swallow a following letter
    // such as 'c' or 'a'. In the ANSI case E9 followed by a space is not valid UTF-8, which is
    // what sends the bytes to the other decoding.
    const Case cases[] = {
        {"UTF-16LE",
         QByteArray("\xFF\xFE"
                    "c\0a\0f\0\xE9\0\n\0",
                    12),
         QStringLiteral("caf\u00E9\n")},
        {"UTF-16LE odd byte dropped",
         QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         QStringLiteral("a")},
        {"UTF-8 with mark",
         QByteArray("\xEF\xBB\xBF"
                    "caf\xC3\xA9"),
         QStringLiteral("caf\u00E9")},
        {"UTF-8 without mark", QByteArray("\xE2\x82\xAC 5"), QStringLiteral("\u20AC 5")},
        {"ANSI", QByteArray("caf\xE9 \x80"), QStringLiteral("caf\u00E9 \u20AC")},
        {"big-endian mark is ANSI", QByteArray("\xFE\xFF\0A", 4),
         QStringLiteral("\u00FE\u00FF\0A")},
        {"only the mark", QByteArray("\xFF\xFE"), QString()},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a text, so the cases with no content show that it is cleared.
        QString text = QStringLiteral("before");
        EXPECT_EQ(ReadTextFile(write(c.bytes), text), c.text.size());
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(TextFilesTest, ReadingASmallFileAllocatesLittle)
{
#ifdef KESTRAVA_HAVE_MALLOC_HOOKS
    // Static, so that repeated runs of the test in one process install the hooks once.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    ASSERT_TRUE(installed);
    const QString path = write(QByteArray("short text\r\n"));
    QString text;
    // Cleared before watching starts and read after it stops, so the file written above does not
    // count.
    g_largest = 0;
    g_watching = true;
    EXPECT_EQ(ReadTextFile(path, text), 12);
    g_watching = false;
    // The file has 12 bytes; a read that reserved a fixed buffer of 1 MiB or more would fail here.
    EXPECT_LT(g_largest.load(), size_t{1} << 20);
#else
    GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
#endif
}

TEST_F(TextFilesTest, MissingFileLeavesTheTextAlone)
{
    QString text = QStringLiteral("before");
    // The result 0 is also that of an empty file; the untouched text is what tells the two apart.
    EXPECT_EQ(ReadTextFile(dir.filePath(QStringLiteral("none.txt")), text), 0);
    EXPECT_EQ(text, QStringLiteral("before"));
}

TEST_F(TextFilesTest, WritesUtf16WithMarkAndCrLf)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    // A lone line feed gains a carriage return, while an existing pair is not doubled. An empty
    // text still writes the two bytes of the mark.
    const Case cases[] = {
        {QStringLiteral("a\nb"), QByteArray("\xFF\xFE"
                                            "a\0\r\0\n\0b\0",
                                            10)},
        {QStringLiteral("a\r\nb\n"), QByteArray("\xFF\xFE"
                                                "a\0\r\0\n\0b\0\r\0\n\0",
                                                14)},
        {QStringLiteral("\u20AC"), QByteArray("\xFF\xFE\xAC\x20", 4)},
        {QString(), QByteArray("\xFF\xFE", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The cases share one path, so the 4 bytes of the third case also prove that nothing is
        // left of the 14 before them.
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        ASSERT_TRUE(WriteUnicodeTextFile(path, c.text));
        EXPECT_EQ(read(path).toHex(), c.bytes.toHex());
    }
}

TEST_F(TextFilesTest, UnicodeFileReadsBackWithCrLf)
{
    const QString path = dir.filePath(QStringLiteral("round.txt"));
    ASSERT_TRUE(WriteUnicodeTextFile(path, QStringLiteral("one\ntwo \u00E9")));
    QString text;
    // Nine characters were written and ten come back: reading keeps the carriage return that
    // writing added.
    EXPECT_EQ(ReadTextFile(path, text), 10);
    EXPECT_EQ(text, QStringLiteral("one\r\ntwo \u00E9"));
}

TEST_F(TextFilesTest, FailedWritesAreReported)
{
    const QString noFolder = dir.filePath(QStringLiteral("missing/out.txt"));
    EXPECT_FALSE(WriteUnicodeTextFile(noFolder, QStringLiteral("x")));
    EXPECT_FALSE(WriteBufferToFile(noFolder, "x"));
    EXPECT_FALSE(QFile::exists(noFolder));
    // A folder in the file's place is left as it is.
    EXPECT_FALSE(WriteBufferToFile(dir.path(), "x"));
    EXPECT_TRUE(QFileInfo(dir.path()).isDir());
}

TEST_F(TextFilesTest, BufferReplacesTheFile)
{
    // The old content is longer than the new, so a write that did not cut the file would leave a
    // tail. The zero byte inside shows that the length decides, not a terminator.
    const QString path = write("a much longer old content");
    ASSERT_TRUE(WriteBufferToFile(path, QByteArrayView("new\0bytes", 9)));
    EXPECT_EQ(read(path), QByteArray("new\0bytes", 9));
}

// A write that the file system cuts short (here by a file-size limit) fails
// and leaves the old file, whether the cut comes in the last buffered part or
// in a part large enough to go straight to the file.
TEST_F(TextFilesTest, AWriteCutShortKeepsTheOldFile)
{
    // The limit holds for a whole process, so the check runs in a child. The text must match the
    // name of the test below.
    ChildTestProcess copy(QStringLiteral("TextFilesTest.WritingUnderAFileSizeLimit"));
    copy.limitFileSize(1024);
    ASSERT_TRUE(copy.start());
    EXPECT_TRUE(copy.passed());
}

TEST_F(TextFilesTest, WritingUnderAFileSizeLimit)
{
    if (!ChildTestProcess::isChild())
        GTEST_SKIP() << "runs only in the process started by AWriteCutShortKeepsTheOldFile";
    // On POSIX systems a write beyond the limit raises a signal that ends the process by default.
    // With it ignored, the write returns an error that the code under test can handle.
    WriteFailureSignals::ignore();
    const QString path = write("the old content");
    for (const qsizetype size : {qsizetype(4096), qsizetype(40000)}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(WriteBufferToFile(path, QByteArray(size, 'x')));
        EXPECT_EQ(read(path), QByteArray("the old content"));
        // One file means that the failed write left no partial file beside the old one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
}

} // namespace
