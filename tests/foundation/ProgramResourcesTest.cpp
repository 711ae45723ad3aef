/*
 * Tests reading program resources as text, as raw bytes and into a style file. The fixture
 * registers an extra resource file for the tests that need known content, while the style test
 * relies on what is built into the program. Resources are looked up by name and type, and a
 * missing one yields 0 or false.
 */
#include "foundation/ProgramResources.h"

#include <QFile>
#include <QResource>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kTestResources = QStringLiteral(KESTRAVA_TEST_DATA "/hidden/test_resources.rcc");
const QString kRcData = QString::fromUtf16(kRcDataResourceType);
const QString kStyles = QString::fromUtf16(kStylesResourceType);

/// Adds the test's own resources (RCDATA 9001) for the life of a test.
class ProgramResourcesTest : public ::testing::Test
{
protected:
    // A constructor cannot use ASSERT_TRUE, so the result is stored for a test to check.
    ProgramResourcesTest() { registered = QResource::registerResource(kTestResources); }
    ~ProgramResourcesTest() override { QResource::unregisterResource(kTestResources); }

    bool registered = false;
};

TEST_F(ProgramResourcesTest, LoadsTextResourcesAsTrimmedAnsiText)
{
    ASSERT_TRUE(registered);
    QString text;
    // The result is the size before trimming: 40 bytes, of which 30 characters remain in `text`.
    EXPECT_EQ(LoadTextResource(QStringLiteral("9001"), text), 40);
    EXPECT_EQ(text, QStringLiteral("Domain Name:\r\nRegistrar Name\u00E9:"));

    // A failed load must leave the caller's text alone.
    text = QStringLiteral("unchanged");
    EXPECT_EQ(LoadTextResource(QStringLiteral("9002"), text), 0);
    EXPECT_EQ(text, QStringLiteral("unchanged"));
}

TEST_F(ProgramResourcesTest, CopiesAtMostTheCapacity)
{
    const QString name = QStringLiteral("9001");
    // A null buffer with capacity 0 asks for the full size without copying.
    EXPECT_EQ(CopyResource(name, nullptr, 0, kRcData), 40);

    char buffer[16] = {};
    EXPECT_EQ(CopyResource(name, buffer, 8, kRcData), 8);
    // The first 8 bytes are two spaces, CR, LF and "Doma", so the copy is raw and not trimmed.
    EXPECT_EQ(QByteArray(buffer, 8), QByteArray("  \r\nDoma"));
    // The buffer began as zeros, so a byte written past the capacity would show here.
    EXPECT_EQ(buffer[8], '\0');

    char whole[64] = {};
    EXPECT_EQ(CopyResource(name, whole, sizeof whole, kRcData), 40);
    EXPECT_EQ(CopyResource(QStringLiteral("9002"), whole, sizeof whole, kRcData), 0);
    // The same name under another type is not found.
    EXPECT_EQ(CopyResource(name, nullptr, 0, kStyles), 0);
}

TEST(ProgramResources, WritesTheBuiltInStyleFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("default.qxstyles"));
    ASSERT_TRUE(WriteStylesResourceToFile(kStyles, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_FALSE(written.isEmpty());
    // Ties the file to resource 228: its length must equal the size that CopyResource reports.
    EXPECT_EQ(written.size(), CopyResource(QStringLiteral("228"), nullptr, 0, kStyles));

    // A failed write is reported, and so is a missing resource.
    EXPECT_FALSE(
        WriteStylesResourceToFile(kStyles, dir.filePath(QStringLiteral("no/such.qxstyles"))));
    EXPECT_FALSE(WriteStylesResourceToFile(kRcData, dir.filePath(QStringLiteral("x.qxstyles"))));
    // The missing resource must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.qxstyles"))));
}

} // namespace
