/*
 * Checks that credentials move out of the profile into the secret service and can be read back by
 * later stores. The first test runs this same program again under a private session bus, filtered
 * to the second test, and judges it by exit code and output. The second test starts a keyring
 * daemon there, writes values in the old forms to the profile and opens three stores in turn, each
 * of which must see what the one before it left.
 */
#include "support/WaitUntil.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiProfileCipher.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// The secret-service tests run in a child of this program started under a
// session bus of its own, with a keyring daemon unlocked for it, so they
// never touch the user's keyring and need no desktop session.

namespace {

// The outer test sets this variable for its child. Without it the inner test skips itself, so a
// normal run of all tests does not start a daemon on the user's bus.
constexpr char kSessionMark[] = "KESTRAVA_KEYRING_SESSION";
constexpr int kWaitMs = 30000;
const QString kService = QStringLiteral("kestrava-keychain-test");
const QString kProfiles = QStringLiteral("API Profiles");
const QString kAlerts = QStringLiteral("Alert Settings");

/// A store loaded from the secret service.
std::unique_ptr<ApiCredentialStore> loadedStore()
{
    auto store = std::make_unique<ApiCredentialStore>(kService);
    bool loaded = false;
    // Connected before load() is called, so the signal is caught even if it is sent during that
    // call.
    QObject::connect(store.get(), &ApiCredentialStore::loaded, [&loaded] { loaded = true; });
    store->load(ApiCredentialStore::knownSlots());
    EXPECT_TRUE(waitUntil([&loaded] { return loaded; }));
    return store;
}

} // namespace

TEST(KeychainCredentials, KeepsSecretsInTheSecretService)
{
    const QString dbusRun = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (dbusRun.isEmpty() || keyring.isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed "
                        "(Debian packages dbus and gnome-keyring)";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The runtime directory must be accessible to its owner alone, which mkpath() does not ensure.
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSessionMark), QStringLiteral("1"));
    // Home, data and configuration all point into the temporary directory, so the keyring files
    // are made there and go away with it.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The inherited address would lead to the user's own bus; dbus-run-session sets the address of
    // the new one.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(dbusRun, {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=KeychainCredentials.InsideSessionBus")});
    // Allows 90 seconds in all: twice the 30 second wait of the inner test and 30 more.
    ASSERT_TRUE(child.waitForFinished(2 * kWaitMs + 30000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // The exit code alone proves little, since it is also 0 when the test was skipped or the
    // filter matched nothing. This line appears only if one test really passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(KeychainCredentials, InsideSessionBus)
{
    if (qEnvironmentVariableIsEmpty(kSessionMark))
        GTEST_SKIP() << "runs only in the child session of KeepsSecretsInTheSecretService";

    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::ForwardedChannels);
    daemon.start(QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")),
                 {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                  QStringLiteral("--components=secrets")});
    ASSERT_TRUE(daemon.waitForStarted(kWaitMs));
    // With --unlock the daemon reads the password from its standard input up to the end, so the
    // channel has to be closed after writing.
    daemon.write("kestrava-test-password");
    daemon.closeWriteChannel();
    // Stops the daemon on every way out, also when a failed ASSERT returns early. It is declared
    // after the QProcess and so destroyed before it, while the process can still be ended.
    struct StopDaemon
    {
        QProcess& p;
        ~StopDaemon()
        {
            p.terminate();
            if (!p.waitForFinished(5000))
                p.kill();
            p.waitForFinished(5000);
        }
    } stop{daemon};
    // A started process has not necessarily claimed its bus name yet, and the stores below need
    // the service to be there.
    ASSERT_TRUE(waitUntil([] {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.secrets"));
    }));

    TempProfile profile;
    const std::shared_ptr<ProfileStore> ini = ProfileRegistry::application();
    // One value for each old form: the API key encrypted and written as text, the mail password in
    // plain text.
    ini->writeString(kProfiles, QStringLiteral("GoDaddy API Key"),
                     ApiProfileBytesToText(EncryptApiProfileValue(QStringLiteral("gk"))));
    ini->writeString(kAlerts, QStringLiteral("SMTP Password"), QStringLiteral("plain pw"));

    // Values of the old forms move into the secret service.
    {
        const auto store = loadedStore();
        EXPECT_EQ(store->backend(), ApiCredentialStore::Backend::Keychain);
        EXPECT_EQ(store->value(kProfiles, QStringLiteral("GoDaddy API Key")), QStringLiteral("gk"));
        EXPECT_EQ(store->value(kAlerts, QStringLiteral("SMTP Password")),
                  QStringLiteral("plain pw"));
        // The old entries may still be there when loaded is signalled, so their removal is waited
        // for.
        EXPECT_TRUE(waitUntil([&ini] {
            return !ini->contains(kProfiles, QStringLiteral("GoDaddy API Key")) &&
                   !ini->contains(kAlerts, QStringLiteral("SMTP Password"));
        }));
        // Written under a lower case name with blanks around the value, it must read back under
        // the usual spelling as "gs": names compare ignoring case and values are trimmed.
        EXPECT_TRUE(store->setValue(kProfiles, QStringLiteral("godaddy api secret"),
                                    QStringLiteral(" gs ")));
        EXPECT_EQ(store->value(kProfiles, QStringLiteral("GoDaddy API Secret")),
                  QStringLiteral("gs"));
    }
    // A later start finds them there, and nothing in the profile.
    {
        const auto store = loadedStore();
        EXPECT_EQ(store->value(kProfiles, QStringLiteral("GoDaddy API Key")), QStringLiteral("gk"));
        EXPECT_EQ(store->value(kProfiles, QStringLiteral("GoDaddy API Secret")),
                  QStringLiteral("gs"));
        EXPECT_EQ(store->value(kAlerts, QStringLiteral("SMTP Password")),
                  QStringLiteral("plain pw"));
        EXPECT_FALSE(ini->contains(kProfiles, QStringLiteral("GoDaddy API Secret")));
        // An empty value deletes the entry, and the call returns false for it. The next store
        // confirms that the key is gone while the secret remains.
        EXPECT_FALSE(store->setValue(kProfiles, QStringLiteral("GoDaddy API Key"), QString()));
    }
    {
        const auto store = loadedStore();
        EXPECT_EQ(store->value(kProfiles, QStringLiteral("GoDaddy API Key")), QString());
        EXPECT_EQ(store->value(kProfiles, QStringLiteral("GoDaddy API Secret")),
                  QStringLiteral("gs"));
    }
}
