// One whois road end to end on loopback: the engine's ticks ask a registry
// server, its reply is stored and refers to a registrar server, whose reply
// is stored too; a second round with a changed expiry makes one change-log
// entry and one pending alert, which the dispatch delivers.

#include "LookupEngineFixture.h"
#include "WhoisTestServer.h"

#include "AlertSinks.h"

#include "domaindata/AlertChannels.h"
#include "domaindata/AlertDispatcher.h"
#include "domaindata/CEventAlertArray.h"
#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainChangeLog.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/CEmail.h"
#include "foundation/CHttpGetArray.h"
#include "foundation/HiddenText.h"
#include "foundation/HttpGetNotice.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/KestravaDocResultTarget.h"
#include "lookup/LookupEngineResults.h"
#include "lookup/LookupResultHandler.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/WhoisServerTable.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "platform/WorkerHub.h"
#include "platform/WorkerMessage.h"
#include "support/ScopedDataDir.h"

#include <QFile>
#include <QMutex>

namespace Col = DomainTableColumns;

namespace {

/// The main window's alert channels: no notice, the real web-script post.
class PostingAlertChannels final : public AlertChannels
{
public:
    explicit PostingAlertChannels(std::shared_ptr<WorkerMailbox> mailbox)
        : m_mailbox(std::move(mailbox))
    {
    }
    bool hasMainWindow() const override { return true; }
    void showNotification(const QString&, const QString&, int) override {}
    void postToWebScript(const QString& url, const QString& data) override
    {
        // The transfer reports to the hub's mailbox, so its end arrives as the HttpGetNotify
        // message that the test handles.
        AlertDispatcher::PostToWebScript(url, data, m_mailbox);
    }
    QString smtpPassword() const override { return QString(); }

private:
    std::shared_ptr<WorkerMailbox> m_mailbox;
};

/// The main window's part: the open document, no registrar table, no news.
class EndToEndFrame final : public LookupEngineResults
{
public:
    EndToEndFrame(LookupEngine& engine, CKestravaDoc& doc)
        : LookupEngineResults(engine), m_target(doc)
    {
    }
    LookupResultDocument* resultDocument() override { return &m_target; }
    QString RegistrarDefaultWhoisServer(const QString&) const override { return QString(); }
    void ShowNewsItem(const QString&, const QString&, const QString&, const QString&,
                      const QString&) override
    {
    }

private:
    KestravaDocResultTarget m_target;
};

/// A whois server whose reply can be changed between rounds.
struct ScriptedReply
{
    // Shared by the server's answer callback and the test, so both sides take the mutex before
    // they touch it.
    QByteArray text;
    QMutex mutex;
    WhoisTestServer::Answer answer()
    {
        // The callback keeps a pointer to this object, so a ScriptedReply has to outlive the
        // server it answers for; the test declares each reply before its server.
        return [this](int fd, const QByteArray& query) {
            QByteArray bytes;
            {
                // The bytes are copied under the lock and sent after it is released, so a slow
                // send cannot hold up set().
                QMutexLocker lock(&mutex);
                bytes = text;
            }
            WhoisTestServer::reply(bytes)(fd, query);
        };
    }
    void set(const QByteArray& bytes)
    {
        QMutexLocker lock(&mutex);
        text = bytes;
    }
};

// Only the expiry varies between two calls, which makes it the one difference a second round can
// report.
QByteArray registryReply(const char* expiry)
{
    return QByteArray("   Domain Name: SHOP.ZZE\r\n"
                      "   Registrar WHOIS Server: 127.0.0.3\r\n"
                      "   Registrar: Loopback Registrar\r\n"
                      "   Registry Expiry Date: ") +
           expiry +
           "\r\n   Domain Status: ok\r\n   Name Server: NS1.SHOP.ZZE\r\n"
           "   Name Server: NS2.SHOP.ZZE\r\n>>> Last update <<<\r\n";
}

// Registrar name and expiry differ from those of the registry reply, and the email exists only
// here, so the row's cells show which of the two replies wrote them.
const QByteArray
    kWhoisResultEndToEndRegistrarReply("Domain Name: shop.zze\r\n"
                                       "Registrar: Loopback Registrar, Inc.\r\n"
                                       "Registrar Registration Expiration Date: 2031-02-03\r\n"
                                       "Registrant Email: owner@shop.zze\r\n"
                                       "Name Server: ns1.shop.zze\r\n");

class WhoisResultEndToEnd : public LookupEngineFixture
{
protected:
    // The change log goes into a temporary folder; a log left by another run would break the check
    // that none exists after the first round.
    ScopedDataDir dataDir;
};

TEST_F(WhoisResultEndToEnd, RegistryThenRegistrarThenOneChangeDelivered)
{
    ScriptedReply registry;
    registry.set(registryReply("2030-01-02T00:00:00Z"));
    ScriptedReply registrar;
    registrar.set(kWhoisResultEndToEndRegistrarReply);
    WhoisTestServer registryServer(QStringLiteral("127.0.0.2"), 0, registry.answer());
    // A referred server is asked on the whois port itself.
    WhoisTestServer registrarServer(QStringLiteral("127.0.0.3"), 43, registrar.answer());
    ASSERT_TRUE(registryServer.isListening());
    // Ports below 1024 need extra rights on many systems, so a failed bind here skips the test
    // instead of failing it.
    if (!registrarServer.isListening())
        GTEST_SKIP() << "port 43 cannot be bound here";
    WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("zze"),
                                                      QStringLiteral("127.0.0.2"));
    CurrentCompanyStore()->writeInt(QStringLiteral("127.0.0.2"), QStringLiteral("Port"),
                                    registryServer.port());
    const QString domain = QStringLiteral("shop.zze");
    // The fixture's document is apart from the doc below, whose table receives the results, so the
    // domain is added to both.
    document.addDomains({domain});

    CKestravaDoc doc;
    auto reader = LookupWhoisReader::current();
    doc.setWhoisReader(reader);
    doc.AddDomainWithCategory(domain, QString());

    WorkerHub hub;
    PostingAlertChannels channels(hub.mailbox());
    doc.setAlertChannels(&channels);
    // A transfer that has ended is taken out of the global array by its serial; a payload of
    // another type makes the cast null and is ignored.
    hub.setHandler(int(WorkerMessage::HttpGetNotify),
                   [](long long code, std::unique_ptr<WorkerResult> payload) {
                       const auto* notice = dynamic_cast<const HttpGetNotice*>(payload.get());
                       // 0 done, 1 failed; other codes report progress.
                       if (notice && (code == 0 || code == 1))
                           theHttpGetArray.RemoveHttpGet(notice->serial);
                   });
    LookupEngine::Setup setup;
    setup.mailbox = hub.mailbox();
    LookupEngine& e = makeEngine(std::move(setup));
    EndToEndFrame frame(e, doc);
    LookupResultHandler handler(frame, *reader);
    // Counts handled replies over both rounds and is not reset, so runRound is given running
    // totals: 2 after the first round and 4 after the second.
    int results = 0;
    hub.setHandler(int(WorkerMessage::WhoisResult), [&](long long code,
                                                        std::unique_ptr<WorkerResult> payload) {
        EXPECT_TRUE(LookupEngineResults::HandleWhoisResult(e, handler, code, payload.get()));
        ++results;
    });
    const auto runRound = [&](int expectedResults) {
        ASSERT_TRUE(e.QueueWhoisLookup(domain, QStringLiteral("auto"), false, true));
        // Each pass ticks the engine, waits until no lookup is running and moves the test clock on
        // by 11 seconds, so no real time is spent between ticks. The limit of ten ticks turns a
        // lost reply into a failed check instead of an endless loop.
        for (int tick = 0; tick < 10 && results < expectedResults; ++tick) {
            e.OnTimerTick();
            WaitForEvents([&] { return e.runningLookups().count() == 0; });
            clock.advanceSeconds(11);
        }
        // A failed ASSERT returns from this lambda only; the test body goes on with the next
        // statement.
        ASSERT_EQ(results, expectedResults);
    };

    // One round gives two results, the registry reply and then the reply of the registrar it
    // refers to.
    runRound(2);
    const CDomainManagerData& t = doc.domainData();
    const int row = t.FindDomainRow(domain);
    EXPECT_EQ(t.GetString(row, Col::RegistryWhois),
              QString::fromLatin1(registryReply("2030-01-02T00:00:00Z")));
    EXPECT_EQ(t.GetString(row, Col::RegistrarWhois),
              QString::fromLatin1(kWhoisResultEndToEndRegistrarReply));
    // The registrar reply is stored last and its name replaces the registry's, without the full
    // stop that ends it in the reply. The two expiries have columns of their own and stand side by
    // side.
    EXPECT_EQ(t.GetString(row, Col::Registrar), QStringLiteral("Loopback Registrar, Inc"));
    EXPECT_EQ(t.GetValue(row, Col::RegistryExpiry).dateValue().date(), QDate(2030, 1, 2));
    EXPECT_EQ(t.GetValue(row, Col::RegistrarExpiry).dateValue().date(), QDate(2031, 2, 3));
    EXPECT_EQ(t.GetString(row, Col::WhoisServer), QStringLiteral("127.0.0.3"));
    EXPECT_EQ(t.GetString(row, Col::RegistrantEmail), QStringLiteral("owner@shop.zze"));
    // The first lookup has no earlier reply to be compared with, so it raises no alert and creates
    // no log file.
    EXPECT_EQ(t.alerts().count(), 0);
    EXPECT_FALSE(QFile::exists(DomainChangeLog::path()));

    // One address serves as mail server and web server; the ports are asked from the sinks and
    // written into the alert settings below.
    AlertSinks sinks(QStringLiteral("127.0.0.4"));
    ASSERT_TRUE(sinks.isListening());
    const auto set = [](const char* key, const QString& value) {
        WriteProfileString(QStringLiteral("Alert Settings"), QLatin1String(key), value);
    };
    set("By Email", QStringLiteral("1"));
    set("To Email", QStringLiteral("owner@example.net"));
    set("SMTP Server", QStringLiteral("127.0.0.4"));
    set("SMTP Port", QString::number(sinks.smtpPort()));
    set("SMTP Security", QStringLiteral("None"));
    set("Web Script", QStringLiteral("1"));
    set("Script URL", QStringLiteral("http://127.0.0.4:%1/alerts.php").arg(sinks.httpPort()));
    set("Script Post Variable", QStringLiteral("a"));
    // The registry expiry moves from 2030 to 2032 while the registrar's answer stays the same, so
    // four stored replies must lead to exactly one alert.
    registry.set(registryReply("2032-01-02T00:00:00Z"));
    runRound(4);
    ASSERT_EQ(t.alerts().count(), 1);
    EXPECT_TRUE(t.alerts().at(0).GetText().contains(QStringLiteral("Expiry Different")));
    QFile log(DomainChangeLog::path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The file has two bytes at its head and two for each character, as UTF-16 text with a byte
    // order mark takes: an alert of 50 characters gives 102 bytes. The exact size also shows that
    // the log holds this one entry and nothing else.
    EXPECT_EQ(log.size(), 2 + 2 * t.alerts().at(0).GetText().size());

    doc.DispatchAlerts(true);
    // The alert counts as sent as soon as the dispatch returns, while mail and post may still be
    // under way; hence the wait that follows.
    EXPECT_EQ(t.alerts().GetUnsentCount(), 0);
    ASSERT_TRUE(
        WaitForEvents([&] { return sinks.mails().size() == 1 && sinks.posts().size() == 1; }));
    const QString alertText = t.alerts().at(0).GetText().trimmed();
    // Only a To Email address is set, and it is used as the sender as well.
    EXPECT_EQ(sinks.smtpLines(), (std::vector<QByteArray>{"MAIL FROM:<owner@example.net>",
                                                          "RCPT TO:<owner@example.net>"}));
    const QByteArray mail = sinks.mails()[0];
    EXPECT_TRUE(mail.contains("Subject: " + GetProductTitle().toLatin1() + " Alert"))
        << mail.constData();
    EXPECT_TRUE(mail.contains(alertText.toLatin1())) << mail.constData();
    const auto post = sinks.posts()[0];
    EXPECT_EQ(post.first, QByteArray("POST /alerts.php HTTP/1.1"));
    // The first character of a body made without a variable name is cut off and the configured
    // name with its equals sign is put in front.
    EXPECT_EQ(post.second,
              ("a=" + AlertDispatcher::FormBody(QString(), alertText, false).mid(1)).toLatin1());
    // The check above uses the dispatcher's own encoding, so this one spells the start out: a
    // colon is %3A, a space %20 and a comma %2C.
    EXPECT_TRUE(post.second.startsWith("a=Domain%3A%20shop.zze%2C%20Lookup%3A%20"));
    // Two rounds with one query to each server make two; a repeated or missing query would show
    // here.
    EXPECT_EQ(registryServer.queries().size(), 2u);
    EXPECT_EQ(registrarServer.queries().size(), 2u);
}

} // namespace
