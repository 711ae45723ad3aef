#include "platform/FileDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogs, GivesABareTypedNameTheDefaultSuffix)
{
    const struct
    {
        const char* typed;
        const char* suffix;
        const char* saved;
    } cases[] = {
        {"/home/u/export5", "csv", "/home/u/export5.csv"},
        {"/home/u/export5", ".csv", "/home/u/export5.csv"},
        {"export5", "txt", "export5.txt"},
        {"/home/u/export5.txt", "csv", "/home/u/export5.txt"},
        {"/home/u/report.final", "csv", "/home/u/report.final"},
        // A trailing dot asks for a name without an extension.
        {"/home/u/export5.", "csv", "/home/u/export5."},
        {"/home/u/.hidden", "csv", "/home/u/.hidden"},
        // Only the file name counts: a dot in a folder name does not.
        {"/home/u/my.files/export5", "xml", "/home/u/my.files/export5.xml"},
        {"/home/u/", "csv", "/home/u/"},
        {"/home/u/export5", "", "/home/u/export5"},
        {"", "csv", ""}, // cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(
            FileDialogs::withDefaultSuffix(QString::fromUtf8(c.typed), QString::fromUtf8(c.suffix)),
            QString::fromUtf8(c.saved));
    }
}

} // namespace
