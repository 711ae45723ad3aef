#include "support/WaitUntil.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiProfileCipher.h"
#include "foundation/CBlowfish.h"
#include "foundation/HiddenText.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "platform/Windows1252Codec.h"
#include "support/TempProfile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kSection = QStringLiteral("API Profiles");

QString storedText(const QString& section, const QString& key)
{
    return ProfileRegistry::application()->readString(section, key);
}

class ApiCredentialStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ApiCredentialStore::instance().reset(); }
    void TearDown() override { ApiCredentialStore::instance().reset(); }

    TempProfile m_profile;
};

} // namespace

TEST_F(ApiCredentialStoreTest, PadsToWholeBlocksAndReadsBackWithoutPadding)
{
    const struct
    {
        QString text;
        qsizetype bytes;
        QString readBack;
    } cases[] = {
        {QStringLiteral("abcde"), 8, QStringLiteral("abcde")},
        {QStringLiteral("abcdefgh"), 8, QStringLiteral("abcdefgh")},
        {QStringLiteral("abcdefghi"), 16, QStringLiteral("abcdefghi")},
        {QStringLiteral("typed key "), 16, QStringLiteral("typed key")},
        {QString(4096, u'k'), 4096, QString(4096, u'k')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const QByteArray bytes = EncryptApiProfileValue(c.text);
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(DecryptApiProfileValue(bytes), c.readBack);

        ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Key"), c.text));
        const QString stored = storedText(kSection, QStringLiteral("godaddy api key"));
        EXPECT_EQ(ApiProfileTextToBytes(stored).size(), c.bytes);
        EXPECT_EQ(GetApiProfileValue(QStringLiteral("GODADDY API KEY")), c.readBack);
    }
}

TEST_F(ApiCredentialStoreTest, EmptyAndOversizedValues)
{
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("Dynadot API Key"), QStringLiteral("key")));
    EXPECT_FALSE(SetApiProfileValue(QStringLiteral("Dynadot API Key"), QString()));
    EXPECT_TRUE(
        ProfileRegistry::application()->contains(kSection, QStringLiteral("Dynadot API Key")));
    EXPECT_EQ(storedText(kSection, QStringLiteral("Dynadot API Key")), QString());
    EXPECT_EQ(GetApiProfileValue(QStringLiteral("Dynadot API Key")), QString());

    // Beyond 4,096 enciphered bytes nothing is written and the old value stays.
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("NameSilo API Key"), QStringLiteral("old")));
    EXPECT_TRUE(EncryptApiProfileValue(QString(4097, u'k')).isEmpty());
    EXPECT_FALSE(SetApiProfileValue(QStringLiteral("NameSilo API Key"), QString(4097, u'k')));
    EXPECT_EQ(GetApiProfileValue(QStringLiteral("NameSilo API Key")), QStringLiteral("old"));

    for (const QByteArray& bad : {QByteArray(), QByteArray(7, 'x'), QByteArray(4104, 'x')})
        EXPECT_EQ(DecryptApiProfileValue(bad), QString());
}

TEST_F(ApiCredentialStoreTest, CipherKeyIsASettingWhoseDefaultIsTheBuiltInKey)
{
    const QString plain = QStringLiteral("secret\n\n");
    const CBlowfish builtIn(Windows1252Codec::encode(GetApiProfileKeyText()));
    const QByteArray old = builtIn.EncryptString(plain);
    EXPECT_EQ(EncryptApiProfileValue(QStringLiteral("secret")), old);
    EXPECT_EQ(DecryptApiProfileValue(old), QStringLiteral("secret"));

    WriteProfileString(QString::fromUtf16(ApiProfileCipher::kKeySection),
                       QString::fromUtf16(ApiProfileCipher::kKeyName), QStringLiteral("other key"));
    EXPECT_NE(EncryptApiProfileValue(QStringLiteral("secret")), old);
    EXPECT_NE(DecryptApiProfileValue(old), QStringLiteral("secret"));
}

TEST_F(ApiCredentialStoreTest, ProfileHoldingSecretsIsReadableByItsOwnerOnly)
{
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Secret"), QStringLiteral("s")));
    const QFile::Permissions mode = QFile::permissions(ProfileRegistry::application()->filePath());
    EXPECT_EQ(mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
              QFile::Permissions());
    EXPECT_FALSE(
        storedText(kSection, QStringLiteral("GoDaddy API Secret")).contains(QStringLiteral("s\n")));
}

TEST_F(ApiCredentialStoreTest, WithoutSecretServiceReadsTheProfileForms)
{
    // No session bus answers at this address.
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrava-test-bus");

    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    store->writeString(kSection, QStringLiteral("GoDaddy API Key"),
                       ApiProfileBytesToText(EncryptApiProfileValue(QStringLiteral("gk"))));
    store->writeString(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Password"),
                       QStringLiteral("plain pw"));
    store->writeString(kSection, QStringLiteral("GoDaddy API Secret"), QStringLiteral("not hex"));
    QFile::setPermissions(store->filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther);

    ApiCredentialStore credentials(QStringLiteral("kestrava-test"));
    bool loaded = false;
    QObject::connect(&credentials, &ApiCredentialStore::loaded, [&loaded] { loaded = true; });
    credentials.load(ApiCredentialStore::knownSlots());
    const bool answered = waitUntil([&loaded] { return loaded; });
    if (before.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", before);

    ASSERT_TRUE(answered);
    EXPECT_EQ(credentials.backend(), ApiCredentialStore::Backend::Profile);
    EXPECT_EQ(credentials.value(kSection, QStringLiteral("godaddy api key")), QStringLiteral("gk"));
    EXPECT_EQ(credentials.value(kSection, QStringLiteral("GoDaddy API Secret")), QString());
    EXPECT_EQ(credentials.value(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Password")),
              QStringLiteral("plain pw"));
    // The password in clear did not stay so, nor readable by others.
    const QString moved =
        storedText(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Password"));
    EXPECT_TRUE(moved.startsWith(QStringLiteral("hex:"))) << moved.toStdString();
    EXPECT_EQ(DecryptApiProfileValue(ApiProfileTextToBytes(moved)), QStringLiteral("plain pw"));
    EXPECT_EQ(QFile::permissions(store->filePath()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFile::Permissions());

    // A new password goes to the profile in enciphered form.
    EXPECT_TRUE(credentials.setValue(QStringLiteral("Alert Settings"),
                                     QStringLiteral("SMTP Password"), QStringLiteral("new pw")));
    const QString stored =
        storedText(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Password"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("hex:")));
    EXPECT_EQ(DecryptApiProfileValue(ApiProfileTextToBytes(stored)), QStringLiteral("new pw"));
}
