#include "ScriptedSmtpServer.h"
#include "SmtpPeer.h"

#include "foundation/CEmail.h"
#include "foundation/CEmailArray.h"
#include "foundation/CSmtp.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

/// Queues an alert mail to 127.0.0.1 with the given differences.
void addAlert(CEmailArray& list, int port, const QString& body,
              const QString& subject = QStringLiteral("Alert"), const QString& header = QString(),
              const QString& footer = QString(),
              const QString& fromName = QStringLiteral("Kestrava"))
{
    EXPECT_TRUE(list.AddEmail(subject, fromName, QStringLiteral("alerts@example.test"),
                              QStringLiteral("Owner"), QStringLiteral("owner@example.test"),
                              QString(), body, QStringLiteral("127.0.0.1"), header, footer,
                              QString(), QString(), QStringLiteral("None"), port));
}

/// Calls StartPending, as the owner's timer does, until `done` holds for
/// its count and output or the deadline passes.
bool pollJobs(CEmailArray& list, const std::function<bool(int, const QString&)>& done,
              QString* lastOutput = nullptr)
{
    const QDeadlineTimer deadline(20000);
    while (true) {
        QString output;
        const int count = list.StartPending(output);
        if (lastOutput != nullptr) {
            *lastOutput = output;
        }
        if (done(count, output)) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class EmailJobsTest : public ::testing::Test
{
protected:
    void SetUp() override { CSmtp::SetTimeoutScale(0.01); }
    void TearDown() override { CSmtp::SetTimeoutScale(1.0); }
};

TEST_F(EmailJobsTest, EqualWaitingJobsGoOutAsOneMail)
{
    SmtpPeer peer;
    const QString error = peer.start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    CSmtp::SetTimeoutScale(0.05);
    const int port = peer.port(QStringLiteral("plain"));

    CEmailArray list;
    const QString head = QStringLiteral("Head");
    const QString foot = QStringLiteral("Foot");
    addAlert(list, port, QStringLiteral("first\r\n"), QStringLiteral("Alert"), head, foot);
    // Names, login and password do not keep a batch apart.
    addAlert(list, port, QStringLiteral("second\r\n"), QStringLiteral("Alert"), head, foot,
             QStringLiteral("Other Name"));
    addAlert(list, port, QStringLiteral("solo"), QStringLiteral("Other subject"));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).body(), QStringLiteral("first\r\nsecond\r\n"));

    // Sent jobs are dropped, so the list empties once both went out.
    ASSERT_TRUE(pollJobs(list, [](int count, const QString&) { return count == 0; }));

    std::map<QString, QByteArray> bodies;
    for (int i = 0; i < 2; ++i) {
        const std::optional<SmtpPeer::Message> m = peer.nextMessage(20000);
        ASSERT_TRUE(m.has_value());
        const qsizetype start = m->data.indexOf("\r\n\r\n");
        const QByteArray header = m->data.left(start);
        bodies[header.contains("Subject: Alert\r\n") ? QStringLiteral("Alert")
                                                     : QStringLiteral("Other")] =
            m->data.mid(start + 4);
    }
    EXPECT_EQ(bodies[QStringLiteral("Alert")],
              QByteArray("Head\r\nfirst\r\nsecond\r\n\r\nFoot\r\n\r\n"));
    EXPECT_EQ(bodies[QStringLiteral("Other")], QByteArray("solo\r\n\r\n"));
}

TEST_F(EmailJobsTest, AFailedJobIsReportedOnceAndFreed)
{
    ScriptedSmtpServer server(QByteArrayLiteral("220 scripted\r\n"),
                              {{"RCPT", "550 no such user\r\n"}});
    const QString failure = QStringLiteral("Server returned error after sending RCPT TO\r\n");
    CEmailArray list;
    addAlert(list, server.port(), QStringLiteral("one"));
    ASSERT_TRUE(pollJobs(
        list, [&](int count, const QString& out) { return count == 0 && out == failure; }));
    QString again;
    EXPECT_EQ(list.StartPending(again), 0);
    EXPECT_EQ(again, QString());

    // The next alert goes out as a mail of its own and fails on its own.
    addAlert(list, server.port(), QStringLiteral("two"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).body(), QStringLiteral("two"));
    ASSERT_TRUE(pollJobs(
        list, [&](int count, const QString& out) { return count == 0 && out == failure; }));
}

TEST_F(EmailJobsTest, ARunningJobTakesNoMoreTextAndOutlivesItsList)
{
    // Never greets: the worker waits for the (scaled) greeting time-out.
    ScriptedSmtpServer server(ScriptedSmtpServer::kSilence, {});
    auto list = std::make_unique<CEmailArray>();
    addAlert(*list, server.port(), QStringLiteral("one"));
    QString output;
    EXPECT_EQ(list->StartPending(output), 1);
    ASSERT_TRUE(server.waitForConnections(1, 10000));
    EXPECT_TRUE(list->at(0).isRunning());

    addAlert(*list, server.port(), QStringLiteral("two"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->at(0).body(), QStringLiteral("one"));

    // Destroying the list neither waits for nor frees the job under its
    // worker; the worker lets go of it once it has recorded the outcome.
    const std::weak_ptr<const CEmail> running = list->watch(0);
    const std::weak_ptr<const CEmail> waiting = list->watch(1);
    list.reset();
    EXPECT_TRUE(waiting.expired());
    EXPECT_FALSE(running.expired());
    ASSERT_TRUE(server.waitForClosedConnections(1, 20000));
    const QDeadlineTimer deadline(20000);
    while (!running.expired() && !deadline.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(running.expired());
}

} // namespace
