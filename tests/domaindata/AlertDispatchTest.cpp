// Pending alerts and their delivery by notice, e-mail job and web-script
// post, with a fixed clock.

#include "domaindata/AlertChannels.h"
#include "domaindata/AlertDispatcher.h"
#include "domaindata/CEventAlertArray.h"
#include "foundation/CEmail.h"
#include "foundation/CEmailArray.h"
#include "platform/RegistryProfile.h"
#include "support/SilentTcpListener.h"
#include "support/TempProfile.h"
#include "support/WaitUntil.h"
#include "support/TestFakes.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The settings section that the fixture's helpers write to; a key written elsewhere would not
// count as an alert setting here.
const QString kAlerts = QStringLiteral("Alert Settings");

// Turns each call into one string with its parts joined by a bar, so a test compares heading, text
// and minutes, or address and data, in one go. Nothing is shown or posted.
class RecordingChannels final : public AlertChannels
{
public:
    bool hasMainWindow() const override { return window; }
    void showNotification(const QString& heading, const QString& text, int minutes) override
    {
        notices.push_back(heading + u'|' + text + u'|' + QString::number(minutes));
    }
    void postToWebScript(const QString& url, const QString& data) override
    {
        posts.push_back(url + u'|' + data);
    }
    QString smtpPassword() const override { return QStringLiteral("secret"); }

    // Public so that a test can take the main window away.
    bool window = true;
    std::vector<QString> notices;
    std::vector<QString> posts;
};

class AlertDispatchTest : public ::testing::Test
{
protected:
    void set(const char* key, const char* value)
    {
        WriteProfileString(kAlerts, QLatin1String(key), QLatin1String(value));
    }
    // Switches on all three channels with complete settings. Tests call it first and then
    // overwrite single keys, since a later write replaces the earlier one.
    void enableChannels()
    {
        set("Tray Popup", "1");
        set("By Email", "1");
        set("Web Script", "1");
        set("To Email", "owner@example.net");
        // Nothing listens on port 1 of the loopback: the job fails at once.
        set("SMTP Server", "127.0.0.1");
        set("SMTP Port", "1");
        set("Script URL", "http://127.0.0.1:1/alerts.php");
        set("Script Post Variable", "alerts");
    }
    /// Sends the mail to a peer that never answers, so the job is still
    /// in the list when the test looks at it.
    void mailToSilentPeer()
    {
        // Call this after enableChannels, which would otherwise put port 1 back. A failed ASSERT
        // here only leaves the helper, not the test that called it.
        ASSERT_NE(smtpPeer.port(), 0);
        WriteProfileString(kAlerts, QStringLiteral("SMTP Port"), QString::number(smtpPeer.port()));
    }

    /// Lets every mail job still on its worker end before the test does, so
    /// no worker outlives the process's clean-up.
    void TearDown() override
    {
        // Weak pointers let the test watch the jobs without adding to the share count it waits on.
        std::vector<std::weak_ptr<const CEmail>> jobs;
        for (int i = 0; i < emails.count(); ++i)
            jobs.push_back(emails.watch(i));
        // Closed before the wait: workers still talking to the silent peer would otherwise have
        // nothing to end their connection.
        smtpPeer.close();
        // The worker keeps its own share of the job until it has ended.
        for (const auto& job : jobs)
            EXPECT_TRUE(waitUntil([&job] { return job.use_count() <= 1; }, 30000));
    }

    SilentTcpListener smtpPeer;
    TempProfile profile;
    ScopedUiFakes fakes;
    CEventAlertArray alerts;
    CEmailArray emails;
    RecordingChannels channels;
    // Built from references to the three members above, so it must stay declared after them.
    AlertDispatcher dispatcher{alerts, emails, channels};
};

TEST_F(AlertDispatchTest, AlertListTakesUnsentAlertsOldestFirst)
{
    EXPECT_EQ(alerts.GetMinutesSinceOldestUnsent(), 0);
    alerts.AddAlert(QStringLiteral("first\r\n"));
    fakes.clock.advanceMinutes(4);
    alerts.AddAlert(QStringLiteral("second\r\n"));
    fakes.clock.advanceMinutes(3);
    // Counted from the first alert: 4 minutes before the second one and 3 after it make 7.
    EXPECT_EQ(alerts.GetMinutesSinceOldestUnsent(), 7);
    EXPECT_EQ(alerts.GetUnsentCount(), 2);
    // Each alert is wrapped in quotes with its own line end inside them, and another line end
    // follows the closing quote.
    EXPECT_EQ(alerts.TakeUnsentAlerts(), QStringLiteral("\"first\r\n\"\r\n\"second\r\n\"\r\n"));
    EXPECT_EQ(alerts.TakeUnsentAlerts(), QString());
    EXPECT_EQ(alerts.GetUnsentCount(), 0);
    EXPECT_EQ(alerts.GetMinutesSinceOldestUnsent(), 0);
    // Taking alerts marks them as sent but keeps them in the list, so the total is still 2 while
    // the unsent count is 0.
    EXPECT_EQ(alerts.count(), 2);
}

TEST_F(AlertDispatchTest, NothingHappensWithoutUnsentAlerts)
{
    enableChannels();
    // Even a forced dispatch does nothing while no alert is waiting.
    dispatcher.DispatchAlerts(true);
    EXPECT_TRUE(channels.notices.empty());
    EXPECT_TRUE(channels.posts.empty());
    EXPECT_EQ(emails.count(), 0);
}

TEST_F(AlertDispatchTest, YoungAlertsOnlyNotifyUntilTenMinutesOrForce)
{
    enableChannels();
    // A peer that accepts but never answers keeps the job unfinished, so its body can still be
    // read further down.
    mailToSilentPeer();
    alerts.AddAlert(QStringLiteral("Domain: a.com, changed\r\n"));
    fakes.clock.advanceMinutes(3);
    // At 3 minutes and without force only the notice goes out. The alert stays unsent, so a later
    // call can still mail and post it.
    dispatcher.DispatchAlerts(false);
    ASSERT_EQ(channels.notices.size(), 1u);
    EXPECT_EQ(channels.notices[0],
              QStringLiteral("Domain Name Alerts|There are new domain name alerts|5"));
    EXPECT_EQ(alerts.GetUnsentCount(), 1);
    EXPECT_TRUE(channels.posts.empty());

    // 3 and 7 minutes make exactly 10, so the limit itself already counts as old enough.
    fakes.clock.advanceMinutes(7);
    dispatcher.DispatchAlerts(false);
    EXPECT_EQ(alerts.GetUnsentCount(), 0);
    ASSERT_EQ(channels.posts.size(), 1u);
    ASSERT_EQ(emails.count(), 1);
    // The wrapping quotes and the closing line end are gone from the mail text.
    EXPECT_EQ(emails.at(0).body(), QStringLiteral("Domain: a.com, changed"));

    alerts.AddAlert(QStringLiteral("next\r\n"));
    // This alert is 0 minutes old; only the force argument gets it sent.
    dispatcher.DispatchAlerts(true);
    EXPECT_EQ(alerts.GetUnsentCount(), 0);
    EXPECT_EQ(channels.posts.size(), 2u);
}

TEST_F(AlertDispatchTest, AlertsCountAsSentWithEveryChannelOff)
{
    alerts.AddAlert(QStringLiteral("x\r\n"));
    // The popup is switched on but has no main window to appear in, and mail and script were never
    // set up.
    channels.window = false;
    set("Tray Popup", "1");
    dispatcher.DispatchAlerts(true);
    // Being sent means that a dispatch took the alert, not that a channel delivered it; otherwise
    // alerts would pile up with all channels off.
    EXPECT_EQ(alerts.GetUnsentCount(), 0);
    EXPECT_TRUE(channels.notices.empty());
    EXPECT_TRUE(channels.posts.empty());
    EXPECT_EQ(emails.count(), 0);
}

TEST_F(AlertDispatchTest, ChannelsWithoutTheirRequiredSettingsAreSkipped)
{
    // Each channel stays switched on but loses one setting it cannot do without: the server for
    // mail, the variable name for the post.
    enableChannels();
    set("SMTP Server", "");
    set("Script Post Variable", "");
    alerts.AddAlert(QStringLiteral("x\r\n"));
    dispatcher.DispatchAlerts(true);
    EXPECT_EQ(alerts.GetUnsentCount(), 0);
    EXPECT_EQ(emails.count(), 0);
    EXPECT_TRUE(channels.posts.empty());
}

TEST_F(AlertDispatchTest, MailAndPostLoseTheQuotesAndThePostIsFormEncoded)
{
    enableChannels();
    mailToSilentPeer();
    alerts.AddAlert(QStringLiteral("Owner \"A&B+1%\" = new\r\n"));
    dispatcher.DispatchAlerts(true);
    ASSERT_EQ(emails.count(), 1);
    // The quotes inside the alert go as well as those put around it, while the spaces beside them
    // stay.
    EXPECT_EQ(emails.at(0).body(), QStringLiteral("Owner A&B+1% = new"));
    ASSERT_EQ(channels.posts.size(), 1u);
    // Only the first equals sign is bare, as it parts the variable from its value. In the value a
    // space becomes %20, & becomes %26, + becomes %2B, % becomes %25 and = becomes %3D.
    EXPECT_EQ(channels.posts[0], QStringLiteral("http://127.0.0.1:1/alerts.php|"
                                                "alerts=Owner%20A%26B%2B1%25%20%3D%20new"));
}

TEST_F(AlertDispatchTest, AMailThatCannotBeSentIsToldOnceAndFreed)
{
    enableChannels(); // nothing listens on the SMTP port
    set("Tray Popup", "0");
    alerts.AddAlert(QStringLiteral("x\r\n"));
    dispatcher.DispatchAlerts(true);
    // The refused connection may fail the job before the dispatcher looks
    // at its jobs again; then the failure is told at once.
    QString reason;
    // A job still in the list is waited for and its reason kept. With the list already empty the
    // reason stays empty, and only the start and end of the notice can be checked.
    if (emails.count() == 1) {
        const QDeadlineTimer deadline(20000);
        while (!emails.at(0).isFinished() && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_TRUE(emails.at(0).isFailed());
        // A job may fail without a status text; the notice then carries this general sentence
        // instead.
        reason = emails.at(0).status().isEmpty() ? QStringLiteral("The mail could not be sent")
                                                 : emails.at(0).status().trimmed();
    }

    // Going through the jobs again reports the failed one and takes it off the list.
    dispatcher.StartPendingEmails();
    EXPECT_EQ(emails.count(), 0);
    // The notice appears although the tray popup is off, so that setting does not silence delivery
    // failures.
    ASSERT_EQ(channels.notices.size(), 1u);
    const QString told = QStringLiteral("Alert Delivery Failed|E-mail: ");
    if (reason.isEmpty()) {
        EXPECT_TRUE(channels.notices[0].startsWith(told)) << channels.notices[0].toStdString();
        EXPECT_TRUE(channels.notices[0].endsWith(QStringLiteral("|0")));
    } else {
        EXPECT_EQ(channels.notices[0], told + reason + QStringLiteral("|0"));
    }
    // The job is gone, so a second pass has nothing to tell and the count stays at one.
    dispatcher.StartPendingEmails();
    EXPECT_EQ(channels.notices.size(), 1u);
}

TEST_F(AlertDispatchTest, FormBodyTable)
{
    struct Case
    {
        QString variable;
        QString text;
        bool utf8;
        const char* expected;
    };
    // The variable name is encoded like the text. An accented e is one byte, %E9, without UTF-8
    // and two, %C3%A9, with it. The signs - _ . and * pass unchanged, while ~ becomes %7E.
    const Case cases[] = {
        {QStringLiteral("alerts"), QStringLiteral("a b"), false, "alerts=a%20b"},
        {QStringLiteral("a&b"), QStringLiteral("x=y"), false, "a%26b=x%3Dy"},
        {QStringLiteral("v"), QStringLiteral("caf\u00e9\r\n"), false, "v=caf%E9%0D%0A"},
        {QStringLiteral("v"), QStringLiteral("caf\u00e9"), true, "v=caf%C3%A9"},
        {QStringLiteral("v"), QStringLiteral("a-b_c.d*e~"), false, "v=a-b_c.d*e%7E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlertDispatcher::FormBody(c.variable, c.text, c.utf8), QLatin1String(c.expected))
            << c.expected;
}

} // namespace
