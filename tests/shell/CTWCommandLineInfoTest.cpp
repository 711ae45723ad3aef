/*
 * Checks how command line words become start-up flags and a file name. Each table row is parsed by
 * a new object, and every flag is compared, so an option that touches a flag it should not is
 * noticed as well.
 */
#include "shell/CTWCommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    // Holds no program name; the first entry is already a real argument.
    QStringList args;
    bool skipBars, skipPanes, noAutoLoad;
    // These start as true, false, true, and the words nopm, fpm and pmini each flip one.
    bool unread1, unread2, unread3;
    const char* file;
};

} // namespace

TEST(CTWCommandLineInfo, OptionsAreExactWordsAfterSlashOrDash)
{
    const auto s = [](const char* t) { return QString::fromLatin1(t); };
    // The first row gives the defaults. The init word sets all three skip flags at once, an
    // unknown dash word does not stop the parsing, and of two files the first is kept.
    const Case cases[] = {
        {{}, false, false, false, true, false, true, ""},
        {{s("/pso")}, false, true, false, true, false, true, ""},
        {{s("-pso")}, false, true, false, true, false, true, ""},
        {{s("-cbso")}, true, false, false, true, false, true, ""},
        {{s("/dlo")}, false, false, true, true, false, true, ""},
        {{s("-init")}, true, true, true, true, false, true, ""},
        // Capitals are no option: ignored after "-"; after "/" a path.
        {{s("-PSO")}, false, false, false, true, false, true, ""},
        {{s("/PSO")}, false, false, false, true, false, true, "/PSO"},
        {{s("-nopm"), s("-fpm"), s("-pmini")}, false, false, false, false, true, false, ""},
        {{s("/home/me/shop/shop.Kvsa"), s("-dlo")},
         false,
         false,
         true,
         true,
         false,
         true,
         "/home/me/shop/shop.Kvsa"},
        {{s("shop.Kvsa"), s("other.Kvsa")}, false, false, false, true, false, true, "shop.Kvsa"},
        {{s("-unknown"), s("/pso")}, false, true, false, true, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // Created for each row, so that flags set by one row do not reach the next.
        CTWCommandLineInfo info;
        info.Parse(c.args);
        EXPECT_EQ(info.skipCommandBarState, c.skipBars);
        EXPECT_EQ(info.skipPaneLayout, c.skipPanes);
        EXPECT_EQ(info.noAutoLoad, c.noAutoLoad);
        EXPECT_EQ(info.unreadFlag1, c.unread1);
        EXPECT_EQ(info.unreadFlag2, c.unread2);
        EXPECT_EQ(info.unreadFlag3, c.unread3);
        EXPECT_EQ(info.fileName, QString::fromLatin1(c.file));
        EXPECT_FALSE(info.selfTest);
    }
}

TEST(CTWCommandLineInfo, SelfTestSwitchIsNotAFile)
{
    CTWCommandLineInfo info;
    // Has two dashes, unlike the other options, and must not end up as the file name.
    info.Parse({QStringLiteral("--self-test")});
    EXPECT_TRUE(info.selfTest);
    EXPECT_TRUE(info.fileName.isEmpty());
}
