// A large file is read ahead on a thread of its own: what the reader gives
// must be what a small file gives, across the blocks read ahead, and a file
// cut underneath must fail the read instead of hanging or giving other bytes.

#include "foundation/ArchiveReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

constexpr qint64 kFileBytes = 20 * 1024 * 1024;
constexpr qint64 kBlock = 256 * 1024;

char patternAt(qint64 at)
{
    return static_cast<char>((at * 7 + at / 251) & 0xFF);
}

class ArchiveReadAhead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("large.bin"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes(kFileBytes, Qt::Uninitialized);
        for (qint64 i = 0; i < kFileBytes; ++i)
            bytes[i] = patternAt(i);
        ASSERT_EQ(file.write(bytes), kFileBytes);
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ArchiveReadAhead, ReadsAcrossBlocksAsASmallFileReads)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(file.seek(3)); // the reader starts where the device stands
    {
        ArchiveReader ar(file, path);
        EXPECT_EQ(ar.bytesLeft(), kFileBytes - 3);
        auto expectBytes = [&](const char* data, qint64 at, qint64 size) {
            for (qint64 i = 0; i < size; ++i) {
                if (data[i] != patternAt(at + i)) {
                    ADD_FAILURE() << "byte " << at + i;
                    return;
                }
            }
        };
        struct Step
        {
            enum Kind
            {
                Skip,
                InPlace,
                Raw,
                Dword
            } kind;
            qint64 size;
        };
        const Step steps[] = {
            {Step::Dword, 4},
            {Step::Skip, kBlock - 600}, // next to the end of the first block
            {Step::InPlace, 1000},      // across it, in one piece
            {Step::Dword, 4},
            {Step::Skip, 3 * kBlock + 17}, // past several blocks
            {Step::Raw, 2 * kBlock + 5},   // more than a block at once
            {Step::Skip, kBlock - 1},
            {Step::InPlace, 4096}, // the most kept in one piece
            {Step::Skip, 40 * kBlock},
            {Step::Dword, 4},
        };
        for (const Step& step : steps) {
            const qint64 at = ar.position();
            switch (step.kind) {
            case Step::Skip:
                ar.skip(step.size);
                break;
            case Step::InPlace: {
                const char* data = ar.readInPlace(step.size);
                ASSERT_NE(data, nullptr) << "at " << at;
                expectBytes(data, at, step.size);
                break;
            }
            case Step::Raw: {
                std::vector<char> data(static_cast<size_t>(step.size));
                ar.readRaw(data.data(), step.size);
                expectBytes(data.data(), at, step.size);
                break;
            }
            case Step::Dword: {
                const quint32 value = ar.readDword();
                char data[4];
                std::memcpy(data, &value, 4);
                expectBytes(data, at, 4);
                break;
            }
            }
            EXPECT_EQ(ar.position(), at + step.size);
        }
        EXPECT_THROW(ar.skip(ar.bytesLeft() + 1), ArchiveException);
    }
    EXPECT_EQ(file.pos(), kFileBytes);
}

TEST_F(ArchiveReadAhead, AFileCutWhileItIsReadFailsTheRead)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ArchiveReader ar(file, path);
    EXPECT_EQ(ar.readDword() & 0xFF, static_cast<quint8>(patternAt(0)));
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 2 * 1024 * 1024), 0);
    EXPECT_THROW(ar.skip(kFileBytes / 2), ArchiveFileError);
}

} // namespace
