/*
 * Checks how secrets are enciphered, written to the profile file and read back, both through free
 * functions for one value and through a credential store that loads the known slots. Texts go in
 * through SetApiProfileValue or setValue; the tests then look at the raw stored text for its
 * marker and length, and read the value back by more than one route. The fixture drops the shared
 * store before and after each of its tests, since that instance could carry values from one
 * profile to the next. Tests that load a store point the session bus address at nothing, then wait
 * for the loaded signal before they ask for values.
 */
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
#include "support/TestFakes.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// In this section a text without a marker counts as damaged, whereas the section of the SMTP
// password also accepts clear text.
const QString kSection = QStringLiteral("API Profiles");

// Goes past the decoding functions to the text as the profile holds it, so a test can tell a value
// stored in the wrong form from one that merely reads back well.
QString storedText(const QString& section, const QString& key)
{
    return ProfileRegistry::application()->readString(section, key);
}

/// The marker and the number of enciphered bytes of a stored profile text.
struct StoredForm
{
    QString marker;
    // Stays at -1 for a text without a colon, so such a text equals none of the expected forms,
    // whose sizes are 8 or more.
    qsizetype bytes = -1;
    bool operator==(const StoredForm&) const = default;
};

// GoogleTest finds this by its name in the namespace of StoredForm and uses it when a comparison
// fails; otherwise it would print the raw bytes of the object.
void PrintTo(const StoredForm& form, std::ostream* out)
{
    *out << form.marker.toStdString() << " " << form.bytes << " bytes";
}

// Works from the length alone and does not check the digits. For "hex:" and 16 digits the size is
// 20 and the colon sits at 3, so the marker is the first 4 characters and (20 - 3 - 1) / 2 gives 8
// bytes.
StoredForm storedForm(const QString& stored)
{
    const qsizetype colon = stored.indexOf(u':');
    if (colon < 0)
        return {};
    return {stored.left(colon + 1), (stored.size() - colon - 1) / 2};
}

// Both markers include their colon, as storedForm returns them. This one fronts Windows-1252 bytes
// and has 4 characters, which is where the 4 in the index sums of the damaged-value test comes
// from; the other fronts UTF-8 bytes.
const QString kCodePageForm = QStringLiteral("hex:");
const QString kUtf8Form = QStringLiteral("hex-utf8:");

/// No session bus answers at this address, so no secret service either.
class NoSecretService final
{
public:
    // The old address is saved by the initializer, before the body overwrites it.
    NoSecretService() : m_before(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", kAddress);
    }
    ~NoSecretService()
    {
        // An address that was set but empty is treated as unset, because qgetenv gives an empty
        // array for both.
        if (m_before.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_before);
    }
    // A copy would put the old address back while the original still needs the dead one.
    NoSecretService(const NoSecretService&) = delete;
    NoSecretService& operator=(const NoSecretService&) = delete;

    // Public because the restart test hands the same address to its child process.
    static constexpr char kAddress[] = "unix:path=/nonexistent/kestrava-test-bus";

private:
    QByteArray m_before;
};

/// A store loaded from the profile of the process; null when loading hung.
std::unique_ptr<ApiCredentialStore> storeLoadedFromProfile()
{
    // The backend is not chosen here: callers have the bus address pointed at nothing beforehand,
    // or the values could come from a secret service instead of the profile.
    auto store = std::make_unique<ApiCredentialStore>(QStringLiteral("kestrava-test"));
    bool loaded = false;
    // The flag lives on this stack only: a later load must not reach it.
    const QMetaObject::Connection watch = QObject::connect(
        store.get(), &ApiCredentialStore::loaded, [&loaded] { loaded = true; });
    // The signal is connected before this call, so an answer that comes at once is counted too.
    store->load(ApiCredentialStore::knownSlots());
    const bool answered = waitUntil([&loaded] { return loaded; });
    QObject::disconnect(watch);
    if (!answered)
        return nullptr;
    return store;
}

/// `plain` enciphered under the current key as it is (no padding), with the
/// marker of a form: what a damaged file may hold.
QString encipheredAsIs(const QString& marker, QByteArrayView plain)
{
    // EncryptEcb gets the bytes unpadded, so callers must pass whole blocks of 8 bytes. The key
    // text is read at each call and encoded as Windows-1252, the same way the cipher key test
    // builds its own cipher.
    const CBlowfish cipher(Windows1252Codec::encode(ApiProfileCipher::keyText()));
    return marker + QString::fromLatin1(cipher.EncryptEcb(plain).toHex());
}

/// The messages whose text names `key` in quotes.
int messagesNaming(const RecordingPrompter& prompter, const QString& key)
{
    // Counts messages, not mentions: one message that names two keys gives 1 for each of them. The
    // quotes keep a key from matching inside a longer one.
    int count = 0;
    for (const RecordingPrompter::Shown& shown : prompter.messages)
        count += shown.text.contains(u'"' + key + u'"') ? 1 : 0;
    return count;
}

// The values of the restart test: letters outside Windows-1252, the euro
// sign that Windows-1252 has, and a character beyond 16 bits.
const QString kSmtpPassword = QString::fromUtf8("пароль-€-🔑");
const QString kRegistrarKey = QString::fromUtf8("ключ API € 🗝️ 鍵");
// A value an earlier version stored in the Windows-1252 form.
const QString kOldFormKey = QString::fromUtf8("Schlüssel-€-ß");
// Carries the profile path to the child process and doubles as the switch for
// ApiCredentialRestart, which skips itself while the variable is empty.
constexpr char kRestartMark[] = "KESTRAVA_CREDENTIAL_RESTART_PROFILE";

class ApiCredentialStoreTest : public ::testing::Test
{
protected:
    // Dropped at both ends: here so that the test finds no store left by an earlier one, and in
    // TearDown while m_profile still exists, since GoogleTest calls TearDown before it destroys
    // the fixture.
    void SetUp() override { ApiCredentialStore::instance().reset(); }
    void TearDown() override { ApiCredentialStore::instance().reset(); }

    TempProfile m_profile;
};

} // namespace

// A block has 8 bytes, and a text that already fills its blocks gets no extra one: 5 characters
// take 8 bytes, 8 take 8 and 9 take 16. Reading back strips blanks at the end along with the
// padding, so "typed key " with its 10 characters takes 16 bytes and returns without the last
// blank.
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
        // Cut to 20 characters, as the last case is 4,096 characters long.
        SCOPED_TRACE(c.text.left(20).toStdString());
        const QByteArray bytes = EncryptApiProfileValue(c.text);
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(DecryptApiProfileValue(bytes), c.readBack);

        // The key is written in one spelling and read in two others below, so the profile has to
        // match keys without regard to case.
        ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Key"), c.text));
        const QString stored = storedText(kSection, QStringLiteral("godaddy api key"));
        EXPECT_EQ(storedForm(stored), (StoredForm{kCodePageForm, c.bytes}));
        EXPECT_EQ(DecodeApiProfileText(stored), c.readBack);
        EXPECT_EQ(GetApiProfileValue(QStringLiteral("GODADDY API KEY")), c.readBack);
    }
}

// A false result has two outcomes here. An empty text still replaces the old value and leaves the
// key present but empty; a text that is too long leaves the old value alone.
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
    // 4,097 characters need 513 blocks, which is 4,104 bytes and one block over the limit.
    EXPECT_TRUE(EncryptApiProfileValue(QString(4097, u'k')).isEmpty());
    EXPECT_FALSE(SetApiProfileValue(QStringLiteral("NameSilo API Key"), QString(4097, u'k')));
    EXPECT_EQ(GetApiProfileValue(QStringLiteral("NameSilo API Key")), QStringLiteral("old"));

    // No bytes at all, a broken block of 7, and 4,104 bytes, which are whole blocks but one too
    // many, all read as an empty text.
    for (const QByteArray& bad : {QByteArray(), QByteArray(7, 'x'), QByteArray(4104, 'x')})
        EXPECT_EQ(DecryptApiProfileValue(bad), QString());
}

TEST_F(ApiCredentialStoreTest, CipherKeyIsASettingWhoseDefaultIsTheBuiltInKey)
{
    // Six letters and two line feeds fill one block, so this is what EncryptApiProfileValue has to
    // make of "secret" by its own padding.
    const QString plain = QStringLiteral("secret\n\n");
    const CBlowfish builtIn(Windows1252Codec::encode(GetApiProfileKeyText()));
    const QByteArray old = builtIn.EncryptString(plain);
    EXPECT_EQ(EncryptApiProfileValue(QStringLiteral("secret")), old);
    EXPECT_EQ(DecryptApiProfileValue(old), QStringLiteral("secret"));

    // The setting takes effect at the next call, with no reload in between, and a value enciphered
    // under the former key no longer reads as it was.
    WriteProfileString(QString::fromUtf16(ApiProfileCipher::kKeySection),
                       QString::fromUtf16(ApiProfileCipher::kKeyName), QStringLiteral("other key"));
    EXPECT_NE(EncryptApiProfileValue(QStringLiteral("secret")), old);
    EXPECT_NE(DecryptApiProfileValue(old), QStringLiteral("secret"));
}

TEST_F(ApiCredentialStoreTest, ProfileHoldingSecretsIsReadableByItsOwnerOnly)
{
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Secret"), QStringLiteral("s")));
    // The mask keeps the group and other bits for reading and writing; an empty result means that
    // none of them is set.
    const QFile::Permissions mode = QFile::permissions(ProfileRegistry::application()->filePath());
    EXPECT_EQ(mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
              QFile::Permissions());
    // Padding puts a line feed after the "s", so finding that pair in the file would mean that the
    // secret was stored in clear.
    EXPECT_FALSE(
        storedText(kSection, QStringLiteral("GoDaddy API Secret")).contains(QStringLiteral("s\n")));
}

TEST_F(ApiCredentialStoreTest, WithoutSecretServiceReadsTheProfileForms)
{
    // No session bus answers at this address.
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrava-test-bus");

    const std::shared_ptr<ProfileStore> store = ProfileRegistry::application();
    // Three stored texts with three outcomes: an enciphered value reads as "gk", a password in
    // clear is accepted in its own section, and a text without a marker in this section reads as
    // empty.
    store->writeString(kSection, QStringLiteral("GoDaddy API Key"),
                       ApiProfileBytesToText(EncryptApiProfileValue(QStringLiteral("gk"))));
    store->writeString(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Password"),
                       QStringLiteral("plain pw"));
    store->writeString(kSection, QStringLiteral("GoDaddy API Secret"), QStringLiteral("not hex"));
    // Opened to group and others on purpose, so that the later check on the same bits shows that
    // loading leads to a closed file.
    QFile::setPermissions(store->filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ReadOther);

    ApiCredentialStore credentials(QStringLiteral("kestrava-test"));
    bool loaded = false;
    QObject::connect(&credentials, &ApiCredentialStore::loaded, [&loaded] { loaded = true; });
    credentials.load(ApiCredentialStore::knownSlots());
    const bool answered = waitUntil([&loaded] { return loaded; });
    // Put back before the first ASSERT, which may leave the test early and would then pass the
    // dead address on to later tests.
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
    EXPECT_TRUE(moved.startsWith(kCodePageForm)) << moved.toStdString();
    EXPECT_EQ(DecodeApiProfileText(moved), QStringLiteral("plain pw"));
    EXPECT_EQ(QFile::permissions(store->filePath()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFile::Permissions());

    // A new password goes to the profile in enciphered form.
    EXPECT_TRUE(credentials.setValue(QStringLiteral("Alert Settings"),
                                     QStringLiteral("SMTP Password"), QStringLiteral("new pw")));
    const QString stored =
        storedText(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Password"));
    EXPECT_TRUE(stored.startsWith(kCodePageForm));
    EXPECT_EQ(DecodeApiProfileText(stored), QStringLiteral("new pw"));
}

// A text that Windows-1252 can hold is stored with one byte a character; a single character
// outside it moves the whole text to UTF-8. Sizes follow from that: three Japanese characters are
// 9 bytes of UTF-8 and take 16, and kSmtpPassword has 12 + 1 + 3 + 1 + 4 = 21 bytes and takes 24.
TEST_F(ApiCredentialStoreTest, WritesTheCodePageFormWheneverItHoldsTheText)
{
    const QString key = QStringLiteral("NameSilo API Key");
    const struct
    {
        const char* name;
        QString text;
        StoredForm form;
    } cases[] = {
        {"ASCII", QStringLiteral("ak-12345"), {kCodePageForm, 8}},
        {"Windows-1252 accents", QString::fromUtf8("Schlüssel-é-ß"), {kCodePageForm, 16}},
        {"Windows-1252 letters above 0x7F", QString::fromUtf8("€ŠœŸ‰–"), {kCodePageForm, 8}},
        {"CJK", QString::fromUtf8("鍵パス"), {kUtf8Form, 16}},
        {"emoji", QString::fromUtf8("key🔑"), {kUtf8Form, 8}},
        {"Cyrillic with the euro sign", kSmtpPassword, {kUtf8Form, 24}},
        {"Windows-1252 letters and one outside", QString::fromUtf8("ü€ж"), {kUtf8Form, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetApiProfileValue(key, c.text));
        const QString stored = storedText(kSection, key);
        EXPECT_EQ(storedForm(stored), c.form) << stored.toStdString();
        EXPECT_EQ(DecodeApiProfileText(stored), c.text);
        EXPECT_EQ(GetApiProfileValue(key), c.text);
        if (c.form.marker == kCodePageForm) {
            // The reader of the code page's form alone, as earlier versions had it.
            EXPECT_EQ(DecryptApiProfileValue(ApiProfileTextToBytes(stored)), c.text);
        }
        // A new store has to load the value from the file, so one that lived only in memory would
        // not pass. The old bus address returns at the end of each pass.
        const NoSecretService noService;
        const auto reread = storeLoadedFromProfile();
        ASSERT_NE(reread, nullptr);
        EXPECT_EQ(reread->value(kSection, key), c.text);
    }
}

// The limit counts bytes in the chosen form, not characters. 4,096 letters of code 0x00e9 fit
// because Windows-1252 needs one byte for each; 2,048 letters of code 0x0436 take two bytes of
// UTF-8 each and just fit; 1,366 characters of code 0x20bd take three each, 4,098 in all, and are
// refused.
TEST_F(ApiCredentialStoreTest, KeepsAnyTextExactlyAndRefusesWhatWouldNotReadBack)
{
    const QString key = QStringLiteral("NameSilo API Key");
    const struct
    {
        const char* name;
        QString text;
        bool taken;
    } cases[] = {
        {"Cyrillic, euro and emoji", kSmtpPassword, true},
        {"Windows-1252 letters", kOldFormKey, true},
        {"4,096 Windows-1252 letters", QString(4096, QChar(0x00e9)), true},
        {"4,097 Windows-1252 letters", QString(4097, QChar(0x00e9)), false},
        {"4,096 bytes of UTF-8", QString(2048, QChar(0x0436)), true},
        {"beyond 4,096 bytes of UTF-8 in fewer characters", QString(1366, QChar(0x20bd)), false},
        {"half of a character pair", QStringLiteral("key") + QChar(0xd83d), false},
        {"a zero character", QStringLiteral("ke") + QChar(u'\0') + QStringLiteral("y"), false},
    };
    // Gives a refused case a known value that it must leave in place.
    ASSERT_TRUE(SetApiProfileValue(key, QStringLiteral("old")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SetApiProfileValue(key, c.text), c.taken);
        // The two functions have to agree: refusal returns an empty text exactly for the values
        // that SetApiProfileValue takes.
        EXPECT_EQ(ApiCredentialStore::refusal(key, c.text).isEmpty(), c.taken);
        const QString stored = storedText(kSection, key);
        const QString expected = c.taken ? c.text : QStringLiteral("old");
        EXPECT_EQ(DecodeApiProfileText(stored), expected);
        EXPECT_EQ(GetApiProfileValue(key), expected);
        // Set back so that a refused case that follows is compared with "old" and not with this
        // text.
        if (c.taken) {
            ASSERT_TRUE(SetApiProfileValue(key, QStringLiteral("old")));
        }
    }
}

// One process writes and a second one, with no memory in common, reads. The child is this same
// test program, started with a filter that selects a single test.
TEST_F(ApiCredentialStoreTest, SecretsSurviveARestartWithoutSecretService)
{
    const NoSecretService noService;
    const std::shared_ptr<ProfileStore> ini = ProfileRegistry::application();
    // Written past the store, as a value that is already in the file when the store loads. Its
    // letters all exist in Windows-1252, so it takes the "hex:" form.
    ini->writeString(kSection, QStringLiteral("Dynadot API Key"),
                     ApiProfileBytesToText(EncryptApiProfileValue(kOldFormKey)));
    {
        // The enclosing block ends the life of this store before the child starts, so the child
        // depends on what has reached the file.
        const auto store = storeLoadedFromProfile();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(store->backend(), ApiCredentialStore::Backend::Profile);
        EXPECT_TRUE(store->setValue(QStringLiteral("Alert Settings"),
                                    QStringLiteral("SMTP Password"), kSmtpPassword));
        EXPECT_TRUE(store->setValue(kSection, QStringLiteral("GoDaddy API Key"), kRegistrarKey));
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The path goes in twice: the next variable leads the child to the profile, while this one
    // lets its test run and gives it the path to compare with.
    env.insert(QString::fromLatin1(kRestartMark), m_profile.path());
    env.insert(QStringLiteral("KESTRAVA_CONFIG_DIR"), m_profile.path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QString::fromLatin1(NoSecretService::kAddress));
    child.setProcessEnvironment(env);
    // Merged so that the child's messages from both channels appear in the failure text below.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ApiCredentialRestart.ReadsTheValuesOfTheFirstRun")});
    // The limit is in milliseconds, so a child that hangs fails the test after a minute.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped test also ends with exit code 0 but counts as no passed test, so this line is what
    // shows that the child did its checks.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// A plain TEST, because the fixture's own m_profile has no place in a process that must read the
// profile of its parent.
TEST(ApiCredentialRestart, ReadsTheValuesOfTheFirstRun)
{
    if (qEnvironmentVariableIsEmpty(kRestartMark))
        GTEST_SKIP()
            << "runs only as the new process of SecretsSurviveARestartWithoutSecretService";
    // Checked first, since a wrong folder would otherwise show only as missing values.
    ASSERT_EQ(ProfileRegistry::configRoot(), qEnvironmentVariable(kRestartMark));
    const auto store = storeLoadedFromProfile();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->backend(), ApiCredentialStore::Backend::Profile);
    EXPECT_EQ(store->value(QStringLiteral("Alert Settings"), QStringLiteral("SMTP Password")),
              kSmtpPassword);
    EXPECT_EQ(store->value(kSection, QStringLiteral("GoDaddy API Key")), kRegistrarKey);
    EXPECT_EQ(store->value(kSection, QStringLiteral("Dynadot API Key")), kOldFormKey);
}

TEST_F(ApiCredentialStoreTest, DamagedProfileValuesReadAsNotSetAndAreNamedToTheUser)
{
    const QString apiKey = QStringLiteral("GoDaddy API Key");
    const QString smtpSection = QStringLiteral("Alert Settings");
    const QString smtpKey = QStringLiteral("SMTP Password");
    // 16 bytes: 32 hex digits after the marker.
    const QString sound = ApiProfileBytesToText(EncryptApiProfileValue(QStringLiteral("gk-secret")));
    ASSERT_EQ(sound.size(), 4 + 32);
    QString nonHex = sound;
    // Index 13 is the tenth digit after the 4 characters of the marker.
    nonHex[4 + 9] = u'x';
    // Each stored text breaks a different rule. One digit less leaves 31, so the last byte is
    // incomplete; 12 digits give 6 bytes, less than a block. The texts from encipheredAsIs have
    // the right length and digits, so their fault shows only after deciphering. "hex:zz" has a
    // marker and must therefore not pass as a clear password.
    const struct
    {
        const char* name;
        QString section;
        QString key;
        QString stored;
    } cases[] = {
        {"an odd number of hex digits", kSection, apiKey, sound.chopped(1)},
        {"a character that is not a hex digit", kSection, apiKey, nonHex},
        {"a blank among the digits", kSection, apiKey, sound.left(20) + u' ' + sound.mid(20)},
        {"nothing after the marker", kSection, apiKey, kCodePageForm},
        {"not whole cipher blocks", kSection, apiKey, sound.left(4 + 12)},
        {"bytes that are not UTF-8", kSection, apiKey,
         encipheredAsIs(kUtf8Form, "key\xff\xfe\n\n\n")},
        {"a zero byte", kSection, apiKey, encipheredAsIs(kCodePageForm, QByteArray("ab\0cdefg", 8))},
        {"only padding and blanks", kSection, apiKey, encipheredAsIs(kCodePageForm, "\n\n \n\n\n\n\n")},
        {"no marker where only enciphered values are written", kSection, apiKey,
         QStringLiteral("gk-secret")},
        {"a damaged value where clear text was once kept", smtpSection, smtpKey,
         QStringLiteral("hex:zz")},
    };
    const NoSecretService noService;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileRegistry::application()->writeString(c.section, c.key, c.stored);
        if (c.section == kSection) {
            EXPECT_EQ(ReadApiProfileText(c.stored), std::nullopt);
            EXPECT_EQ(DecodeApiProfileText(c.stored), QString());
        }
        // New fakes for each case, so the count of messages starts from none.
        ScopedUiFakes ui;
        const auto store = storeLoadedFromProfile();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->value(c.section, c.key), QString());
        // The message may come later than the loaded signal, so it is waited for separately.
        ASSERT_TRUE(waitUntil([&ui] { return !ui.prompter.messages.empty(); }));
        ASSERT_EQ(ui.prompter.messages.size(), 1u);
        EXPECT_EQ(messagesNaming(ui.prompter, c.key), 1) << ui.prompter.messages[0].text.toStdString();
        // The damaged value is left for the user to see; it is not taken as
        // a password in clear and enciphered.
        EXPECT_EQ(storedText(c.section, c.key), c.stored);
        // Removed so that the next case has a single damaged value to report.
        ProfileRegistry::application()->removeKey(c.section, c.key);
    }
}

// Two damaged values among three lead to one warning that names both and leaves out the sound one.
// The store remembers what it has told, so a second load by the same store stays quiet while the
// values still read as empty.
TEST_F(ApiCredentialStoreTest, TellsOfEachDamagedCredentialOnce)
{
    const NoSecretService noService;
    const std::shared_ptr<ProfileStore> ini = ProfileRegistry::application();
    const QString sound = ApiProfileBytesToText(EncryptApiProfileValue(QStringLiteral("nk")));
    ini->writeString(kSection, QStringLiteral("Namecheap API Key"), sound);
    // "nk" fills one block of 8 bytes, so 15 of its 16 digits remain.
    ini->writeString(kSection, QStringLiteral("Dynadot API Key"), sound.chopped(1));
    ini->writeString(kSection, QStringLiteral("NameSilo API Key"), kUtf8Form + QStringLiteral("zz"));
    ScopedUiFakes ui;
    const auto store = storeLoadedFromProfile();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->value(kSection, QStringLiteral("Namecheap API Key")), QStringLiteral("nk"));
    ASSERT_TRUE(waitUntil([&ui] { return !ui.prompter.messages.empty(); }));
    ASSERT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(ui.prompter.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messagesNaming(ui.prompter, QStringLiteral("Dynadot API Key")), 1);
    EXPECT_EQ(messagesNaming(ui.prompter, QStringLiteral("NameSilo API Key")), 1);
    EXPECT_EQ(messagesNaming(ui.prompter, QStringLiteral("Namecheap API Key")), 0);

    // Reading the profile again does not tell of them again.
    bool loaded = false;
    QObject::connect(store.get(), &ApiCredentialStore::loaded, [&loaded] { loaded = true; });
    store->load(ApiCredentialStore::knownSlots());
    ASSERT_TRUE(waitUntil([&loaded] { return loaded; }));
    // A repeated message could still wait in the event queue; running the queue gives it the
    // chance to show before the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.prompter.messages.size(), 1u);
    EXPECT_EQ(store->value(kSection, QStringLiteral("Dynadot API Key")), QString());

    // A value entered anew is kept and read as usual.
    EXPECT_TRUE(store->setValue(kSection, QStringLiteral("Dynadot API Key"), QStringLiteral("dk")));
    EXPECT_EQ(DecodeApiProfileText(storedText(kSection, QStringLiteral("Dynadot API Key"))),
              QStringLiteral("dk"));
}
