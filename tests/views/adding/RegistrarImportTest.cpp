/*
 * Drives the registrar import from choosing registrars to the rows or the notice it ends in. The
 * first fixture works on the selection dialog alone and checks which ticks reach the profile. The
 * second runs the whole command: a prepared answer confirms the modal dialog, the queued list
 * lookup is dispatched by hand, and the HTTP transfers go to a fake HTTPS server shared by the
 * suite. Each of those import tests installs its reply handler and points the registrar's endpoint
 * at the server before triggering the command. The credential store outlives a single test, so
 * both fixtures reset it before and after.
 */
#include "FakeHttpsServer.h"
#include "MainFrameFixture.h"

#include "foundation/CHttpGetArray.h"
#include "lookup/LookupEngine.h"
#include "services/ApiCredentialStore.h"
#include "services/ApiRequest.h"
#include "services/RegistrarName.h"
#include "support/WaitUntil.h"
#include "views/adding/CRegistrarSelectDlg.h"

#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QUrlQuery>

namespace {

// Profile section that holds one integer per registrar, keyed by its name: 1 for ticked, 0 for
// unticked, and no entry until a dialog has been confirmed.
const QString kGet = QStringLiteral("Registrar API Get");
const QString kGoDaddy = QStringLiteral("Godaddy");

// Sets both the key and the secret, which is enough for the dialog to list this registrar. A
// failing ASSERT leaves just this helper, so the calling test carries on with its next statement.
void setGoDaddyCredentials()
{
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Key"), QStringLiteral("key")));
    ASSERT_TRUE(SetApiProfileValue(QStringLiteral("GoDaddy API Secret"), QStringLiteral("sec")));
}

// Returns the tick states in row order, so a test can compare the whole list at once; a missing or
// extra row then fails the comparison too.
QList<Qt::CheckState> checks(const CRegistrarSelectDlg& dialog)
{
    QList<Qt::CheckState> out;
    for (int i = 0; i < dialog.checkList()->count(); ++i)
        out.append(dialog.checkList()->item(i)->checkState());
    return out;
}

class RegistrarSelectDlgTest : public ViewsTest
{
protected:
    // Runs after the base fixture is constructed, while the destructor's reset runs before the
    // base is torn down, so the store is cleared while the base fixture exists.
    RegistrarSelectDlgTest() { ApiCredentialStore::instance().reset(); }
    ~RegistrarSelectDlgTest() override { ApiCredentialStore::instance().reset(); }
};

TEST_F(RegistrarSelectDlgTest, ChecksAreRememberedOnlyOnOk)
{
    // Must be written before OnInitDialog, which reads the saved ticks. The other registrar has no
    // entry and therefore starts unticked.
    WriteProfileInt(kGet, QStringLiteral("NameSilo"), 1);
    CRegistrarSelectDlg dialog;
    // Serves as input and output: the rows to offer go in here, and OnOK replaces them with the
    // ticked ones.
    dialog.registrars = {kGoDaddy, QStringLiteral("NameSilo")};
    dialog.OnInitDialog();
    EXPECT_EQ(checks(dialog), (QList{Qt::Unchecked, Qt::Checked}));
    EXPECT_FALSE(dialog.apiSettingsButton()->isEnabled()) << "no settings to open";

    // The box has to hold its new state before the handler runs, because the handler gives that
    // state to the rows.
    dialog.selectAllBox()->setChecked(true);
    dialog.OnSelectAll();
    EXPECT_EQ(checks(dialog), (QList{Qt::Checked, Qt::Checked}));
    dialog.selectAllBox()->setChecked(false);
    dialog.OnSelectAll();
    EXPECT_EQ(checks(dialog), (QList{Qt::Unchecked, Qt::Unchecked}));

    dialog.checkList()->item(0)->setCheckState(Qt::Checked);
    // The dialog is used without being shown, so the same object can be cancelled first and
    // confirmed afterwards with its ticks intact.
    dialog.reject();
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(GetProfileInt(kGet, kGoDaddy, -1), -1) << "Cancel writes nothing";
    dialog.OnOK();
    EXPECT_EQ(dialog.registrars, QStringList{kGoDaddy});
    EXPECT_EQ(GetProfileInt(kGet, kGoDaddy, -1), 1);
    // This entry was 1 at the start. An unticked registrar is written back as 0, otherwise its old
    // tick would return the next time.
    EXPECT_EQ(GetProfileInt(kGet, QStringLiteral("NameSilo"), -1), 0);

    // With no registrars offered, confirming must still work and leave the result empty.
    CRegistrarSelectDlg empty;
    empty.OnInitDialog();
    empty.OnOK();
    EXPECT_TRUE(empty.registrars.isEmpty());
}

TEST_F(RegistrarSelectDlgTest, RegistrarConfiguredFromTheDialogIsListedAtOnce)
{
    WriteProfileInt(kGet, QStringLiteral("NameSilo"), 1); // saved, but not configured
    CRegistrarSelectDlg dialog;
    // Stands in for the settings dialog: the credentials appear while the selection dialog is
    // already open.
    dialog.openApiSettings = [] { setGoDaddyCredentials(); };
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.checkList()->count(), 0);
    // The list has to be built again after the settings close. It grows from 0 rows to 1, and the
    // saved tick for NameSilo does not bring that registrar in, since it has no credentials.
    dialog.OnRegistrarApiSettings();
    ASSERT_EQ(dialog.checkList()->count(), 1);
    EXPECT_EQ(dialog.checkList()->item(0)->text(), kGoDaddy);
    EXPECT_EQ(checks(dialog), QList{Qt::Unchecked});
}

/// A GoDaddy account of `count` domains n0000.zzq, n0001.zzq, ... paged by
/// marker, on a loopback HTTPS server the program trusts.
class RegistrarImportTest : public MainFrameFixture
{
protected:
    // Starts one server for the whole suite. A failed start is kept in s_error and reported by
    // SetUp for each test, and the environment is then left as it was.
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<FakeHttpsServer>();
        if (!s_server->start(&s_error))
            return;
        // Makes the server's own CA the trusted one for TLS, without which its certificate would
        // be rejected. The proxy variables are removed so that loopback requests are not sent
        // through a proxy.
        qputenv("SSL_CERT_FILE", QFile::encodeName(s_server->caFile()));
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            qunsetenv(name);
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        qunsetenv("SSL_CERT_FILE");
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no import
        // starts without a server.
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        ApiCredentialStore::instance().reset();
        s_server->clearRequests();
        // The test dispatches the queue itself, so queued lookups stay visible.
        frame->engine().setLookupsPaused(true);
    }
    void TearDown() override { ApiCredentialStore::instance().reset(); }

    // The handler keeps the prefix as a bare pointer and stays installed after this call, so pass
    // a string literal or something else that outlives it.
    static void serveAccount(int count, const char* prefix)
    {
        s_server->setHandler([count, prefix](const FakeHttpsServer::Request& request) {
            return accountPage(count, prefix, request);
        });
    }
    // Answers one page: the names that sort after the marker, up to the limit. With 1005 domains
    // and a limit of 1000, a request without marker gets n0000 to n0999, and marker=n0999.zzq gets
    // n1000 to n1004.
    static FakeHttpsServer::Reply accountPage(int count, const char* prefix,
                                              const FakeHttpsServer::Request& request)
    {
        const QByteArray target = request.target();
        const QUrlQuery query(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
        const QString marker = query.queryItemValue(QStringLiteral("marker"), QUrl::FullyDecoded);
        // A missing or unreadable limit becomes 0, which yields the empty array "[]".
        const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
        QByteArray body = "[";
        int listed = 0;
        for (int i = 0; i < count && listed < limit; ++i) {
            // Padding to four digits makes text order equal to number order, which the marker
            // comparison below relies on. It holds for indexes up to 9999.
            const QString name = QStringLiteral("%1%2.zzq")
                                     .arg(QLatin1String(prefix))
                                     .arg(i, 4, 10, QLatin1Char('0'));
            if (!marker.isEmpty() && name <= marker)
                continue;
            // The counter is still 0 for the first entry of a page, so that one gets no leading
            // comma, even when earlier names were skipped.
            body += (listed++ ? ",{\"domain\":\"" : "{\"domain\":\"") + name.toUtf8() +
                    "\",\"status\":\"ACTIVE\"}";
        }
        return FakeHttpsServer::Reply{200, body + ']'};
    }
    /// Runs the command, ticks every registrar in the dialog and sends the
    /// list requests.
    void startImport()
    {
        // The answer must be registered before the command is triggered, because the trigger opens
        // the modal dialog.
        AnswerNextModal<CRegistrarSelectDlg>([](CRegistrarSelectDlg& dialog) {
            dialog.selectAllBox()->setChecked(true);
            dialog.OnSelectAll();
            dialog.OnOK();
        });
        trigger(32974);
        // SetUp paused lookups, so the request is still in the queue here and goes out through the
        // explicit dispatch.
        ASSERT_TRUE(frame->engine().IsLookupQueued(QStringLiteral("apiwhoislist")));
        frame->engine().DispatchLookupQueue();
    }
    /// Imports every ticked registrar and waits for the list to be imported.
    void importAll(int expectedRows)
    {
        // The expected count is the document's total, not the number of new rows: importing 1006
        // names over 1005 existing ones waits for 1006.
        startImport();
        ASSERT_TRUE(
            waitUntil([&] { return doc().domainData().GetRowCount() == expectedRows; }, 180000))
            << doc().domainData().GetRowCount();
        // The rows can be complete before the last transfer has ended; waiting here keeps it from
        // running on into the next step.
        EXPECT_TRUE(waitUntil([] { return theHttpGetArray.runningCount() == 0; }));
    }

    /// Imports every ticked registrar that fails and returns the one notice
    /// it ends with (empty, with a failure, when there is not exactly one).
    QString importExpectingOneNotice()
    {
        startImport();
        if (!waitUntil([&] { return !ui.prompter.messages.empty(); }, 60000))
            ADD_FAILURE() << "no notice";
        // Once the transfers have ended, one more round of events lets a late second notice arrive
        // before the count is checked.
        EXPECT_TRUE(waitUntil([] { return theHttpGetArray.runningCount() == 0; }));
        QCoreApplication::processEvents();
        if (ui.prompter.messages.size() != 1U) {
            ADD_FAILURE() << "one notice per registrar, got " << ui.prompter.messages.size();
            return {};
        }
        return ui.prompter.messages[0].text;
    }

    static inline std::unique_ptr<FakeHttpsServer> s_server;
    static inline QString s_error;
};

TEST_F(RegistrarImportTest, ImportsEveryPageOnceAndQueuesLookupsWhenAsked)
{
    // The endpoint section maps a registrar's name to a base URL, which sends its requests to the
    // fake server.
    WriteProfileString(QString::fromUtf16(kApiEndpointSection), QStringLiteral("GoDaddy"),
                       s_server->baseUrl());
    setGoDaddyCredentials();
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
    serveAccount(1005, "n");
    importAll(1005);
    ASSERT_GE(s_server->requests().size(), 2U) << "more than one page";
    // The marker is the last name of the first page, so the second page neither repeats nor skips
    // a domain.
    EXPECT_TRUE(s_server->requests()[1].target().contains("marker=n0999.zzq"));
    EXPECT_FALSE(frame->engine().IsLookupQueued(QStringLiteral("whois")));
    EXPECT_EQ(GetProfileInt(kGet, kGoDaddy, 0), 1);

    // The same account again adds nothing; a new name is looked up when asked.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 1);
    // Just n1005 is new. The total of 1006 shows that the other 1005 were recognised as
    // duplicates, and the new row is what queues the lookups.
    serveAccount(1006, "n");
    importAll(1006);
    EXPECT_TRUE(frame->engine().IsLookupQueued(QStringLiteral("whois")));
    EXPECT_TRUE(frame->engine().IsLookupQueued(QStringLiteral("dns")));
    // Takes the lookups out of the queue again, so none is left waiting when the test ends.
    frame->engine().RemoveQueuedLookups(QStringLiteral("whois"));
    frame->engine().RemoveQueuedLookups(QStringLiteral("dns"));
}

TEST_F(RegistrarImportTest, AFailedImportIsToldOnceWithTheRegistrarAndTheReason)
{
    setGoDaddyCredentials();
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
    struct Case
    {
        const char* name;
        bool reachable;
        int failingPage; // the request that fails, counted from 0
        int status;
        const char* reason;
        int rowsImported;
    };
    // In the second case the first page has already delivered 1000 rows, and these stay although
    // the import fails. The last case gets no connection, so its status is not used.
    const Case cases[] = {
        {"keys refused", true, 0, 401, "Access Denied", 0},
        {"server error on the second page", true, 1, 500, "Error: 500", 1000},
        {"unreachable", false, 0, 0, "connect", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts rows and notices from zero.
        doc().DeleteAllDomains();
        ui.prompter.messages.clear();
        WriteProfileString(QString::fromUtf16(kApiEndpointSection), QStringLiteral("GoDaddy"),
                           c.reachable ? s_server->baseUrl()
                                       : QStringLiteral("https://127.0.0.1:1/"));
        // The handler tells pages apart by the marker, which the first request lacks. For
        // failingPage 0 the requests without marker fail. For failingPage 1 the first request is
        // served, and those with a marker get the error status.
        const bool laterPageFails = c.failingPage > 0;
        const int status = c.status;
        s_server->setHandler([laterPageFails, status](const FakeHttpsServer::Request& request) {
            if (request.target().contains("marker=") == laterPageFails)
                return FakeHttpsServer::Reply{status, "{\"code\":\"refused\"}"};
            return accountPage(1500, "f", request);
        });
        const QString text = importExpectingOneNotice();
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("The domains of GoDaddy could not be imported: ")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << text.toStdString();
        EXPECT_EQ(doc().domainData().GetRowCount(), c.rowsImported);
    }
}

TEST_F(RegistrarImportTest, ARegistrarThatRefusesInItsReplyIsToldOnceWithItsOwnReason)
{
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Do Lookup on Add"), 0);
    struct Case
    {
        const char* registrar;
        QStringList credentials;
        QByteArray reply; // served with status 200
        const char* reason;
    };
    // The replies carry their reason in each service's own format: JSON, XML or key=value lines.
    // In the GoDaddy reply the \n is a JSON escape, so the decoded reason holds a line break that
    // must be shown as a space. In the Namecheap reply &amp; must come out as a plain &.
    const Case cases[] = {
        {"GoDaddy",
         {QStringLiteral("GoDaddy API Key"), QStringLiteral("GoDaddy API Secret")},
         // A long reason over several lines is told as one bounded line.
         R"({"code":"UNABLE_TO_AUTHENTICATE","message":"Unable to authenticate user\n)" +
             QByteArray(400, 'x') + R"("})",
         "Unable to authenticate user x"},
        {"Dynadot",
         {QStringLiteral("Dynadot API Key")},
         "<ListDomainInfoResponse><ListDomainInfoHeader><ResponseCode>-1</ResponseCode>"
         "<Status>error</Status><Error>invalid key</Error></ListDomainInfoHeader>"
         "</ListDomainInfoResponse>",
         "invalid key"},
        {"ResellerClub",
         {QStringLiteral("ResellerClub Customer ID"), QStringLiteral("ResellerClub API Key")},
         R"({"status":"ERROR","message":"Invalid auth-userid or api-key"})",
         "Invalid auth-userid or api-key"},
        {"Namecheap",
         {QStringLiteral("Namecheap API Key"), QStringLiteral("Namecheap API User"),
          QStringLiteral("Namecheap User Name"), QStringLiteral("Namecheap IP Address")},
         R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<ApiResponse Status="ERROR" xmlns="http://api.namecheap.com/xml.response">)"
         R"(<Errors><Error Number="1011102">API Key is invalid &amp; access is off</Error>)"
         "</Errors><RequestedCommand>namecheap.domains.getList</RequestedCommand></ApiResponse>",
         "API Key is invalid & access is off"},
        {"InternetBS",
         {QStringLiteral("InternetBS Access Key"), QStringLiteral("InternetBS Password")},
         "transactid=1\r\nstatus=FAILURE\r\nmessage=Invalid API key and/or Password\r\n"
         "code=107002\r\n",
         "Invalid API key and/or Password"},
        {"NameSilo",
         {QStringLiteral("NameSilo API Key")},
         "<?xml version=\"1.0\"?><namesilo><request><operation>listDomains</operation>"
         "<ip>127.0.0.1</ip></request><reply><code>110</code><detail>Invalid API Key</detail>"
         "</reply></namesilo>",
         "Invalid API Key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registrar);
        const QString registrar = QLatin1String(c.registrar);
        // Clears the previous case's credentials, so the dialog lists one registrar and one notice
        // is the right number.
        ApiCredentialStore::instance().reset();
        for (const QString& key : c.credentials)
            ASSERT_TRUE(SetApiProfileValue(key, QStringLiteral("wrong")));
        WriteProfileString(QString::fromUtf16(kApiEndpointSection), registrar, s_server->baseUrl());
        ui.prompter.messages.clear();
        // The handler needs its own copy, because it stays installed after the table of cases is
        // gone.
        const QByteArray reply = c.reply;
        s_server->setHandler([reply](const FakeHttpsServer::Request&) {
            return FakeHttpsServer::Reply{200, reply};
        });
        const QString text = importExpectingOneNotice();
        const QString head =
            QStringLiteral("The domains of %1 could not be imported: ").arg(registrar);
        EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.reason))) << text.toStdString();
        EXPECT_FALSE(text.contains(u'\n')) << text.toStdString();
        // The cap applies to the reason alone, so the length of the fixed opening is added. The
        // 400 x characters of the first case put it to the test.
        EXPECT_LE(text.size(), head.size() + kApiReplyErrorCap) << text.toStdString();
        EXPECT_EQ(doc().domainData().GetRowCount(), 0);
    }
}

TEST_F(RegistrarImportTest, WithoutConfiguredRegistrarsTheUserIsTold)
{
    // The dialog opens even with nothing to offer; confirming it empty leads to the notice, and no
    // list request is queued.
    AnswerNextModal<CRegistrarSelectDlg>([](CRegistrarSelectDlg& dialog) {
        EXPECT_EQ(dialog.checkList()->count(), 0);
        dialog.OnOK();
    });
    trigger(32974);
    ASSERT_EQ(ui.prompter.messages.size(), 1U);
    EXPECT_TRUE(ui.prompter.messages[0].text.startsWith(
        QStringLiteral("You have not yet configured the registrar API settings.")));
    EXPECT_FALSE(frame->engine().IsLookupQueued(QStringLiteral("apiwhoislist")));
}

} // namespace
