/*
 * Checks the file that holds the list of top-level domains: the exact bytes written, and the text
 * read back. An environment variable moves the data folder to a temporary one during each test.
 */
#include "lookup/TldListFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// Points the application-data folder at a temporary folder for one test.
class TldListFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_before = qgetenv("KESTRAVA_DATA_DIR");
        // Kept apart from the value, because an unset variable and an empty one both read as an
        // empty array.
        m_hadBefore = qEnvironmentVariableIsSet("KESTRAVA_DATA_DIR");
        qputenv("KESTRAVA_DATA_DIR", m_root.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_hadBefore)
            qputenv("KESTRAVA_DATA_DIR", m_before);
        else
            qunsetenv("KESTRAVA_DATA_DIR");
    }

    QTemporaryDir m_root;
    QByteArray m_before;
    bool m_hadBefore = false;
};

TEST_F(TldListFileTest, WritesUtf16AndReadsLinesFollowedBySpaces)
{
    ASSERT_TRUE(TldListFilePath().startsWith(m_root.path()));
    ASSERT_TRUE(WriteTldListFile(QStringLiteral("com\nnet\n")));
    QFile file(TldListFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The byte order mark and ten UTF-16 units, with each line end written as CR LF, make 2 + 20 =
    // 22 bytes. The length is given because the text contains zero bytes, and the literal is split
    // so that the "c" is not taken as part of the hex escape.
    EXPECT_EQ(file.readAll(), QByteArray("\xFF\xFE"
                                         "c\0o\0m\0\r\0\n\0n\0e\0t\0\r\0\n\0",
                                         22));

    // Reading appends to the text already there.
    QString text = QStringLiteral("de ");
    EXPECT_TRUE(ReadTldListFile(text));
    EXPECT_EQ(text, QStringLiteral("de com net "));

    // The last line has no line end, yet it is read and followed by a space like the others.
    ASSERT_TRUE(WriteTldListFile(QStringLiteral("\u0440\u0444\nuk")));
    QString other;
    EXPECT_TRUE(ReadTldListFile(other));
    EXPECT_EQ(other, QStringLiteral("\u0440\u0444 uk "));
}

TEST_F(TldListFileTest, MissingFileReadsAsFailure)
{
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(ReadTldListFile(text));
    // A failed read leaves the caller's text untouched.
    EXPECT_EQ(text, QStringLiteral("kept"));
}

} // namespace
