/*
 * Checks the registry-style profile functions, which keep their values in ini files. The tests
 * that store values first make a TempProfile, then write through the free functions and read back
 * through them or, in one case, straight from the file with a ProfileStore. They cover which file
 * a company and profile name lead to, how profiles stay apart, when the default comes back, and
 * how texts are cut or refused by length. The last test checks how outside text is made into a
 * file name.
 */
#include "platform/RegistryProfile.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kCompany = QString::fromUtf16(kCompanyText);

TEST(RegistryProfile, ComposesTheCompanyKeyPath)
{
    EXPECT_EQ(
        CompanyRegistryKey(kCompany, QStringLiteral("Whois Setup v2"), QStringLiteral("TLD List")),
        QStringLiteral("Software\\Brevalo Technologies\\Whois Setup v2\\TLD List"));
}

TEST(RegistryProfile, WritesUnderTheDefaultWhoisProfile)
{
    TempProfile profile;
    EXPECT_EQ(WhoisProfileName(), QStringLiteral("Whois Setup v2"));
    WriteCompanyProfileString(kCompany, WhoisProfileName(), QStringLiteral("TLD List"),
                              QStringLiteral("com"), QStringLiteral("whois.example.test"));
    // The company gives the folder and the profile gives the file; section and key are found
    // inside the file.
    const QString file =
        profile.path() + QStringLiteral("/Brevalo Technologies/Whois Setup v2.ini");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(ProfileStore(file).readString(QStringLiteral("TLD List"), QStringLiteral("com")),
              QStringLiteral("whois.example.test"));
    // This form names neither company nor profile, so it has to arrive at the same file through
    // the current ones.
    EXPECT_EQ(ReadCompanyProfileString(QStringLiteral("tld list"), QStringLiteral("COM")),
              QStringLiteral("whois.example.test"));
}

TEST(RegistryProfile, KeepsEachWhoisProfileApart)
{
    TempProfile profile;
    WriteCompanyProfileInt(WhoisProfileName(), QStringLiteral("whois.a.test"),
                           QStringLiteral("Port"), 43);
    // From here WhoisProfileName() gives another name, so the next read looks in a profile where
    // the port was never written and gets -1.
    SetCompanyProfileName(QStringLiteral("My Profile"));
    EXPECT_EQ(ReadCompanyProfileInt(WhoisProfileName(), QStringLiteral("whois.a.test"),
                                    QStringLiteral("Port"), -1),
              -1);
    // The first profile still holds its 43, and it is found although its name is spelled here in
    // other letter case than when it was written.
    EXPECT_EQ(ReadCompanyProfileInt(QStringLiteral("whois setup V2"),
                                    QStringLiteral("whois.a.test"), QStringLiteral("Port"), -1),
              43);
}

TEST(RegistryProfile, MissingValuesGiveTheDefault)
{
    TempProfile profile;
    EXPECT_EQ(ReadCompanyProfileString(QStringLiteral("Nope"), QStringLiteral("x"),
                                       QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(ReadCompanyProfileString(QStringLiteral("Nope"), QStringLiteral("x")), QString());
    EXPECT_EQ(
        ReadCompanyProfileInt(WhoisProfileName(), QStringLiteral("Nope"), QStringLiteral("x"), 12),
        12);
    // With nothing stored the argument itself comes back; once "Styles Path" is written, the
    // stored path wins over it.
    EXPECT_EQ(GetStylesPath(QStringLiteral("/styles")), QStringLiteral("/styles"));
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Styles Path"),
                       QStringLiteral("/mine"));
    EXPECT_EQ(GetStylesPath(QStringLiteral("/styles")), QStringLiteral("/mine"));
}

TEST(RegistryProfile, LongTextsAreReadUpToTheRegistryLimit)
{
    struct Case
    {
        int length;
        bool readWhole;
    };
    // The edge lies between 8191, which is read whole, and 8192, which gives the default and not a
    // shortened text.
    const Case cases[] = {{0, true},    {2047, true},  {3000, true},
                          {8191, true}, {8192, false}, {9000, false}};
    TempProfile profile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QString text(c.length, QLatin1Char('x'));
        // All cases use the same key, so each replaces the text of the one before. Getting "dflt"
        // for 8192 also shows that the 8191 characters stored earlier are not read again.
        WriteCompanyProfileString(kCompany, WhoisProfileName(), QStringLiteral("S"),
                                  QStringLiteral("v"), text);
        EXPECT_EQ(ReadCompanyProfileString(QStringLiteral("S"), QStringLiteral("v"),
                                           QStringLiteral("dflt")),
                  c.readWhole ? text : QStringLiteral("dflt"));
    }
}

TEST(RegistryProfile, TextEndsAtItsFirstNullCharacter)
{
    TempProfile profile;
    // The text is five characters long with the null in third place, so only the two before it
    // come back.
    WriteCompanyProfileString(kCompany, WhoisProfileName(), QStringLiteral("S"),
                              QStringLiteral("v"),
                              QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    EXPECT_EQ(ReadCompanyProfileString(QStringLiteral("S"), QStringLiteral("v")),
              QStringLiteral("ab"));
}

TEST(RegistryProfile, ApplicationProfileRoundTrips)
{
    TempProfile profile;
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Run Count"), 0), 0);
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Run Count"), 3);
    EXPECT_EQ(GetProfileInt(QStringLiteral("settings"), QStringLiteral("run count"), 0), 3);
    // The application's own settings go to a separate folder and file, not into a Whois profile.
    EXPECT_TRUE(QFileInfo::exists(profile.path() + QStringLiteral("/Kestrava/Kestrava.ini")));
}

TEST(ProfileRegistry, FileNamesFromOutsideTextStayInTheirFolder)
{
    // The slash is replaced, so what would climb one folder up becomes the plain name ".._x".
    EXPECT_EQ(ProfileRegistry::safeFileName(QStringLiteral("../x")), QStringLiteral(".._x"));
    // There is no slash to replace here, yet the bare name means the parent folder, so an
    // underscore goes in front.
    EXPECT_EQ(ProfileRegistry::safeFileName(QStringLiteral("..")), QStringLiteral("_.."));
    // A null text gives no characters for a file name, so a single underscore is used.
    EXPECT_EQ(ProfileRegistry::safeFileName(QString()), QStringLiteral("_"));
    EXPECT_EQ(ProfileRegistry::safeFileName(QStringLiteral("a\\b")), QStringLiteral("a_b"));
}

} // namespace
