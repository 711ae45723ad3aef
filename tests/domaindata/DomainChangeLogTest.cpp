// The change log as a file shared with the rest of the system: something
// other than a file in its place, a file-size limit, and two running copies
// of the program writing to it at once.

#include "domaindata/DomainChangeLog.h"
#include "platform/WriteFailureSignals.h"
#include "support/ChildTestProcess.h"
#include "support/PipeDeadline.h"
#include "support/ScopedDataDir.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextStream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kMark("\xFF\xFE", 2);

QByteArray utf16(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder.encode(text);
}

class ChangeLogTest : public ::testing::Test
{
protected:
    ChangeLogTest() { QFile::remove(DomainChangeLog::path()); }

    static QByteArray logBytes()
    {
        QFile log(DomainChangeLog::path());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    /// The number of warnings that a line could not be written, with the
    /// reason the last one gave.
    int failuresShown(QString* reason = nullptr)
    {
        QCoreApplication::processEvents();
        int count = 0;
        for (const RecordingPrompter::Shown& shown : fakes.prompter.messages) {
            if (!shown.text.contains(QStringLiteral("could not be written")))
                continue;
            ++count;
            if (reason)
                *reason = shown.text;
        }
        return count;
    }

    /// A writer in a process of its own, as another running copy of the
    /// program, that appends `lines` lines "<name> <i>" once told to go.
    std::unique_ptr<ChildTestProcess> writer(const char* name, int lines)
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("KESTRAVA_DATA_DIR"), dataDir.path());
        environment.insert(QStringLiteral("KESTRAVA_CONFIG_DIR"), profile.path());
        environment.insert(QStringLiteral("CHANGE_LOG_WRITER"), QLatin1String(name));
        environment.insert(QStringLiteral("CHANGE_LOG_LINES"), QString::number(lines));
        return std::make_unique<ChildTestProcess>(QStringLiteral("ChangeLogWriter.AppendsItsLines"),
                                                  environment);
    }

    /// How many lines the writer reported written.
    static int writtenBy(const ChildTestProcess& writer)
    {
        static const QRegularExpression written(QStringLiteral("written (\\d+) of"));
        const QRegularExpressionMatch match = written.match(writer.output());
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    TempProfile profile;
    ScopedUiFakes fakes;
    ScopedDataDir dataDir;
};

TEST_F(ChangeLogTest, APipeOrADeviceInItsPlaceFailsTheLineAtOnce)
{
    const QString path = DomainChangeLog::path();
    const QByteArray name = QFile::encodeName(path);
    int reader = -1;
    struct Case
    {
        const char* name;
        std::function<void()> put;
    };
    const Case cases[] = {
        {"a pipe nobody reads", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); }},
        {"a pipe with a reader",
         [&] {
             ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
             reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(reader, 0);
         }},
        {"a link to a device", [&] { ASSERT_EQ(::symlink("/dev/null", name.constData()), 0); }},
        // The log was open for earlier lines when it was replaced.
        {"a pipe moved over the open log",
         [&] {
             ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("before")));
             const QByteArray pipe = name + ".new";
             ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
             reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_EQ(::rename(pipe.constData(), name.constData()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        fakes.prompter.messages.clear();
        c.put();
        bool written = true;
        {
            // A line that waits for a reader is freed to fail the case.
            const PipeDeadline deadline(path, std::chrono::seconds(10));
            written = DomainChangeLog::AppendToChangeLog(QStringLiteral("line"));
            EXPECT_FALSE(deadline.fired()) << "the line waited for the pipe";
        }
        EXPECT_FALSE(written);
        if (reader >= 0) {
            char bytes[16];
            EXPECT_LE(::read(reader, bytes, sizeof bytes), 0) << "nothing goes into the pipe";
            ::close(reader);
            reader = -1;
        }
        QString reason;
        EXPECT_EQ(failuresShown(&reason), 1);
        EXPECT_TRUE(reason.contains(QStringLiteral("not a file but a pipe")))
            << reason.toStdString();
        // A file in its place again takes the next line.
        QFile::remove(path);
        EXPECT_TRUE(DomainChangeLog::AppendToChangeLog(QStringLiteral("line")));
        EXPECT_EQ(logBytes(), kMark + utf16(QStringLiteral("line")));
    }
}

// Run under a file-size limit, a line that would cross it fails and leaves
// no part of itself; the program carries on.
TEST_F(ChangeLogTest, AFileSizeLimitFailsTheLineInsteadOfEndingTheProgram)
{
    const QByteArray line = utf16(QStringLiteral("w 0\r\n"));
    // Three lines and half of the fourth.
    const rlim_t limit = rlim_t(kMark.size() + 3 * line.size() + line.size() / 2);
    const auto copy = writer("w", 6);
    copy->limitFileSize(limit);
    ASSERT_TRUE(copy->start());
    copy->write("go\n");
    ASSERT_TRUE(copy->passed());
    EXPECT_EQ(writtenBy(*copy), 3);
    EXPECT_EQ(logBytes(), kMark + utf16(QStringLiteral("w 0\r\nw 1\r\nw 2\r\n")));
}

// Both copies append at once, each its own lines in order; the log reads as
// whole lines after one byte-order mark. Under a file-size limit the lines
// that did not fit leave nothing behind.
TEST_F(ChangeLogTest, TwoRunningCopiesAppendWholeLines)
{
    constexpr int kLines = 1500;
    for (const rlim_t limit : {RLIM_INFINITY, rlim_t(30000)}) {
        SCOPED_TRACE(limit == RLIM_INFINITY ? "no limit" : "a file-size limit");
        QFile::remove(DomainChangeLog::path());
        const auto first = writer("a", kLines);
        const auto second = writer("b", kLines);
        for (ChildTestProcess* copy : {first.get(), second.get()}) {
            copy->limitFileSize(limit);
            ASSERT_TRUE(copy->start());
        }
        // Told together, so that both find the log empty.
        first->write("go\n");
        second->write("go\n");
        ASSERT_TRUE(first->passed());
        ASSERT_TRUE(second->passed());

        const QByteArray bytes = logBytes();
        ASSERT_TRUE(bytes.startsWith(kMark));
        ASSERT_EQ(bytes.size() % 2, 0);
        if (limit != RLIM_INFINITY) {
            EXPECT_LE(rlim_t(bytes.size()), limit);
        }
        QStringDecoder decode(QStringConverter::Utf16LE);
        const QString text = decode(bytes.mid(kMark.size()));
        EXPECT_FALSE(decode.hasError());
        EXPECT_FALSE(text.startsWith(QChar(0xFEFF))) << "one byte-order mark";
        QStringList lines = text.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString()) << "the log ends with a whole line";
        std::map<QString, int> next{{QStringLiteral("a"), 0}, {QStringLiteral("b"), 0}};
        static const QRegularExpression wholeLine(QStringLiteral("^([ab]) (\\d+)$"));
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = wholeLine.match(line);
            ASSERT_TRUE(match.hasMatch()) << "not a whole line: " << line.toStdString();
            EXPECT_EQ(match.captured(2).toInt(), next[match.captured(1)]++) << line.toStdString();
        }
        EXPECT_EQ(next[QStringLiteral("a")], writtenBy(*first));
        EXPECT_EQ(next[QStringLiteral("b")], writtenBy(*second));
        if (limit == RLIM_INFINITY) {
            EXPECT_EQ(lines.size(), 2 * kLines);
        } else {
            EXPECT_LT(lines.size(), 2 * kLines) << "the limit was reached";
        }
    }
}

// Another copy in the middle of a line holds the log's lock: every line of
// this copy comes after it or not at all, whether a first line (both could
// find the log empty and write the byte-order mark), an ordinary one (cut
// short by a full disk, its part is taken back only while it ends the log)
// or one near the file-size limit. A copy that holds the lock far longer
// (one stopped in a debugger) fails the line after a while rather than
// hanging.
TEST_F(ChangeLogTest, EveryLineWaitsForAnotherCopyHoldingTheLockOnlyAWhile)
{
    struct Case
    {
        const char* name;
        QString before; // the log's lines; none for an empty log
        rlim_t limit;
    };
    const Case cases[] = {
        {"the first line", {}, RLIM_INFINITY},
        {"an ordinary line", QStringLiteral("mine\r\n"), RLIM_INFINITY},
        {"a line near the file-size limit", QStringLiteral("mine\r\n"), 512 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = DomainChangeLog::path();
        QFile::remove(path);
        if (c.before.isEmpty()) {
            QFile made(path);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(DomainChangeLog::AppendToChangeLog(c.before));
        }
        const QByteArray was = logBytes();
        const int held = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const auto copy = writer("b", 1);
        copy->limitFileSize(c.limit);
        ASSERT_TRUE(copy->start());
        copy->write("go\n");
        EXPECT_TRUE(copy->passed());
        EXPECT_EQ(writtenBy(*copy), 0);
        EXPECT_EQ(logBytes(), was);
        ::close(held);

        const auto again = writer("b", 1);
        again->limitFileSize(c.limit);
        ASSERT_TRUE(again->start());
        again->write("go\n");
        EXPECT_TRUE(again->passed());
        EXPECT_EQ(writtenBy(*again), 1);
        EXPECT_EQ(logBytes(), kMark + utf16(c.before + QStringLiteral("b 0\r\n")));
    }
}

// The other copy of the tests above: ignores the signals as the program does
// at start, waits for "go" on its input, then appends its lines.
TEST(ChangeLogWriter, AppendsItsLines)
{
    if (!ChildTestProcess::isChild())
        GTEST_SKIP() << "runs only as another copy started by a ChangeLogTest";
    WriteFailureSignals::ignore();
    const QString name = qEnvironmentVariable("CHANGE_LOG_WRITER");
    const int lines = qEnvironmentVariableIntValue("CHANGE_LOG_LINES");
    QTextStream input(stdin);
    ASSERT_EQ(input.readLine(), QStringLiteral("go"));
    int written = 0;
    for (int i = 0; i < lines; ++i)
        written += DomainChangeLog::AppendToChangeLog(QStringLiteral("%1 %2\n").arg(name).arg(i));
    std::printf("written %d of %d\n", written, lines);
}

} // namespace
