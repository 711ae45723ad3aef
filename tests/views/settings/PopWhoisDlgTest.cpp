/*
 * Runs the whois dialog against two loopback servers: a plain whois server made inside one test,
 * and an HTTPS server that plays the root-zone database for the whole suite. The fixture writes
 * the page address into the profile and serves a page before the dialog is initialised. Queries
 * run in the background, so tests start one, wait until the dialog is no longer busy, and then
 * read its boxes. Message boxes and opened links are caught by the fixture's `ui` object, where
 * the tests read them back or queue answers.
 */
#include "FakeHttpsServer.h"
#include "ViewsTestSupport.h"
#include "WhoisTestServer.h"

#include "lookup/WhoisServerSettings.h"
#include "lookup/WhoisServerTable.h"
#include "platform/RegistryProfile.h"
#include "support/WaitUntil.h"
#include "uikit/CPersistentComboBox.h"
#include "uikit/CReadOnlyEdit.h"
#include "views/settings/CPopWhoisDlg.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

TEST(PopWhoisHelpersTest, ServerPortAndTld)
{
    // The port falls back to 43 when the text after the server is missing, blank or not positive:
    // "-1" gives 43, while "4343" is kept. Surrounding spaces never reach the server name.
    const struct
    {
        const char* text;
        const char* server;
        int port;
    } servers[] = {
        {"whois.example.net 4343", "whois.example.net", 4343},
        {"whois.example.net -1", "whois.example.net", 43},
        {" whois.example.net ", "whois.example.net", 43},
        {"whois.example.net  ", "whois.example.net", 43},
    };
    for (const auto& c : servers) {
        QString server;
        int port = 0;
        CPopWhoisDlg::SplitServerAndPort(QString::fromUtf8(c.text), server, port);
        EXPECT_EQ(server, QString::fromUtf8(c.server)) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
    // Only the last label counts, in lower case and Punycode form: ".co.uk" gives "uk" and "рф"
    // gives "xn--p1ai". Brackets and line ends are dropped, and a text of dots alone gives an
    // empty TLD.
    const struct
    {
        const char* text;
        const char* tld;
    } tlds[] = {
        {".co.uk", "uk"}, {"COM", "com"}, {"рф", "xn--p1ai"}, {" (.org)\r\n", "org"}, {"..", ""},
    };
    for (const auto& c : tlds)
        EXPECT_EQ(CPopWhoisDlg::RootZoneTld(QString::fromUtf8(c.text)), QString::fromUtf8(c.tld))
            << c.text;
}

// The link's text differs from its href and holds an escaped ampersand, so the tests can tell
// which of the two the dialog takes and whether it decodes entities.
const QByteArray kRootZonePage =
    "<html><body>\n<h2>Registry Information</h2>\n"
    "<p><b>URL for registration services:</b> <a href=\"http://www.nic.zzq/\">"
    "http://www.nic.zzq/?a=1&amp;b=2</a>\n"
    "<br/><b>WHOIS Server:</b> localhost\n</p></body></html>\n";

/// The dialog, a loopback whois server and an HTTPS root-zone database.
class PopWhoisDlgTest : public ViewsTest
{
protected:
    static void SetUpTestSuite()
    {
        // A failed start leaves its reason in s_error, and SetUp() then fails each test with that
        // text.
        s_pages = std::make_unique<FakeHttpsServer>();
        if (!s_pages->start(&s_error))
            return;
        s_pages->setContentType("text/html; charset=UTF-8");
        // The certificate of the loopback server comes from its own CA, so verification succeeds
        // only if the TLS library is pointed at that CA file before the first request.
        qputenv("SSL_CERT_FILE", QFile::encodeName(s_pages->caFile()));
        // With a proxy set in the environment, a request for the loopback address could be sent to
        // the proxy instead.
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
            qunsetenv(name);
    }
    static void TearDownTestSuite()
    {
        s_pages.reset();
        qunsetenv("SSL_CERT_FILE");
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_error.isEmpty()) << s_error.toStdString();
        // The HTTPS server outlives a single test, so old requests would spoil the checks on how
        // many were made.
        s_pages->clearRequests();
        WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Root Zone Database URL"),
                           s_pages->baseUrl());
        servePage(kRootZonePage);
        dialog.OnInitDialog();
    }
    static void servePage(const QByteArray& page)
    {
        // The page is captured by value because the handler runs after servePage() has returned,
        // when a temporary argument no longer exists. Any other TLD asks for another path and gets
        // a 404.
        s_pages->setHandler([page](const FakeHttpsServer::Request& request) {
            if (request.target() != "/domains/root/db/zzq.html")
                return FakeHttpsServer::Reply{404, QByteArray()};
            return FakeHttpsServer::Reply{200, page};
        });
    }
    bool finished()
    {
        return waitUntil([this] { return !dialog.isBusy(); });
    }
    // A failed ASSERT here leaves only this helper, so the calling test still runs on to its own
    // checks.
    void find(const char* tld)
    {
        dialog.tldEdit().setText(QString::fromUtf8(tld));
        dialog.OnFindWhoisServer();
        ASSERT_TRUE(finished());
    }

    CPopWhoisDlg dialog;
    static inline std::unique_ptr<FakeHttpsServer> s_pages;
    static inline QString s_error;
};

TEST_F(PopWhoisDlgTest, GoQueriesTheServerOnAWorker)
{
    // Port 0 lets the system choose a free port, which the test reads back below to build the
    // server text.
    WhoisTestServer whois(QStringLiteral("127.0.0.1"), 0,
                          WhoisTestServer::reply("Domain: example.zzq\nStatus: free\n"));
    dialog.queryBox().setEditText(QStringLiteral("example.zzq"));
    dialog.serverBox().setEditText(QStringLiteral("127.0.0.1 %1").arg(whois.port()));
    dialog.OnWhoisGo();
    EXPECT_TRUE(dialog.isBusy()); // the caller's thread went on
    ASSERT_TRUE(finished());
    ASSERT_EQ(whois.queries().size(), 1U);
    // The query goes out as one line ended by CR LF, as the whois protocol demands.
    EXPECT_EQ(whois.queries().front(), QByteArray("example.zzq\r\n"));
    EXPECT_EQ(dialog.replyBox().toPlainText(),
              QStringLiteral("Domain: example.zzq\nStatus: free\n"));
    // Two lines with a closing newline make three blocks, the last one empty.
    EXPECT_EQ(dialog.replyBox().document()->blockCount(), 3);
    EXPECT_EQ(dialog.queryBox().findText(QStringLiteral("example.zzq")), 0);

    // An empty query does nothing and remembers nothing.
    const int remembered = dialog.serverBox().count();
    dialog.queryBox().setEditText(QString());
    dialog.OnWhoisGo();
    EXPECT_FALSE(dialog.isBusy());
    EXPECT_EQ(dialog.serverBox().count(), remembered);

    // A server text that is no host name is never queried.
    dialog.queryBox().setEditText(QStringLiteral("example.zzq"));
    dialog.serverBox().setEditText(QStringLiteral("evil$(id).zzq"));
    dialog.OnWhoisGo();
    EXPECT_FALSE(dialog.isBusy());
    ASSERT_FALSE(ui.prompter.messages.empty());
    EXPECT_EQ(ui.prompter.messages.back().text,
              QStringLiteral("\"evil$(id).zzq\" is not a valid whois server name."));
    // The count is still the one from the first query, so neither the empty query nor the refused
    // server name reached the network.
    EXPECT_EQ(whois.queries().size(), 1U);
}

TEST_F(PopWhoisDlgTest, FindReadsTheRootZonePageOverHttps)
{
    // The leading dot, the extra label and the capitals are all reduced to "zzq" before the page
    // address is built.
    find(".Example.ZZQ");
    ASSERT_EQ(s_pages->requests().size(), 1U);
    EXPECT_EQ(s_pages->requests().front().target(), QByteArray("/domains/root/db/zzq.html"));
    EXPECT_EQ(dialog.foundServer(), QStringLiteral("localhost"));
    EXPECT_EQ(dialog.serverBox().currentText(), QStringLiteral("localhost"));
    // The address comes from the link's text, with "&amp;" turned into "&", and not from the
    // shorter href.
    EXPECT_EQ(dialog.registrationAddress(), QStringLiteral("http://www.nic.zzq/?a=1&b=2"));
    EXPECT_TRUE(dialog.registrationLink().text().contains(QStringLiteral("href=")));

    // A server taken from the page must be a host name.
    servePage("<b>WHOIS Server:</b> whois.zzq; rm -rf\n");
    find("zzq");
    EXPECT_TRUE(dialog.foundServer().isEmpty());
    EXPECT_NE(dialog.serverBox().currentText(), QStringLiteral("whois.zzq; rm -rf"));

    // No page: "Not Found!", and nothing that a later step could store.
    find("nope");
    EXPECT_EQ(dialog.foundServerLabel().text(), QStringLiteral("Not Found!"));
    EXPECT_TRUE(dialog.foundServer().isEmpty());
    // With the token filled in, the refusal below can only come from the missing server.
    dialog.tokenEdit().setText(QStringLiteral("No match"));
    dialog.OnConfigureWhois();
    ASSERT_FALSE(ui.prompter.messages.empty());
    EXPECT_EQ(ui.prompter.messages.back().text,
              QStringLiteral("Missing Whois Server, TLD and or Search Token"));
}

TEST_F(PopWhoisDlgTest, HelpLinkOpensItsPageOrSaysWhyNot)
{
    const QRegularExpressionMatch href =
        QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(dialog.helpLink().text());
    ASSERT_TRUE(href.hasMatch()) << dialog.helpLink().text().toStdString();
    const QString address = href.captured(1);
    EXPECT_TRUE(address.startsWith(QStringLiteral("http")));

    // Emitting the signal stands in for a click, and the fixture's opener records the address.
    Q_EMIT dialog.helpLink().linkActivated(address);
    ASSERT_EQ(ui.urlOpener.opened.size(), 1U);
    EXPECT_EQ(ui.urlOpener.opened[0], QUrl(address));
    EXPECT_TRUE(ui.prompter.messages.empty());

    // No browser: the user is told, with the address.
    ui.urlOpener.fails = true;
    Q_EMIT dialog.helpLink().linkActivated(address);
    ASSERT_EQ(ui.prompter.messages.size(), 1U);
    EXPECT_EQ(ui.prompter.messages[0].text,
              QStringLiteral("Unable to open URL\nNo web browser could be started for ") + address);
}

TEST_F(PopWhoisDlgTest, SearchTokenQueriesARandomNameAndConfigureStoresIt)
{
    find("zzq");
    ASSERT_EQ(dialog.foundServer(), QStringLiteral("localhost"));
    dialog.OnFindSearchToken();
    // Twenty random letters or digits, then "rnd", make a name that is very unlikely to be
    // registered, so the reply shows the server's "not found" wording.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z0-9]{20}rnd\\.zzq$"))
                    .match(dialog.queryBox().currentText())
                    .hasMatch())
        << dialog.queryBox().currentText().toStdString();
    // The posted "Go" remembers the name and asks the found server.
    const QString name = dialog.queryBox().currentText();
    // The posted "Go" may not have run yet, and finished() would then succeed at once on an idle
    // dialog. Waiting for the name to enter the history first proves that the query has begun.
    EXPECT_TRUE(waitUntil([&] { return dialog.queryBox().findText(name) >= 0; }, 5000));
    ASSERT_TRUE(finished());

    dialog.tokenEdit().setText(QStringLiteral("No match for"));
    // The answer must be queued before the call, because the question is asked inside it.
    ui.prompter.answers.push_back(MessageAnswer::Yes);
    dialog.OnConfigureWhois();
    ASSERT_FALSE(ui.prompter.messages.empty());
    EXPECT_TRUE(ui.prompter.messages.back().text.startsWith(
        QStringLiteral("Configure the following?\n\nTLD: zzq\n\nNew Whois Server: localhost\nNew "
                       "Search Token: No match for")));
    EXPECT_EQ(WhoisServerTable::current()->GetWhoisServerForDomain(QStringLiteral("a.zzq")),
              QStringLiteral("localhost"));
    EXPECT_EQ(WhoisServerSettings::current().GetServerSearchToken(QStringLiteral("localhost")),
              QStringLiteral("No match for"));

    // Exactly one more message means that the unchanged settings are reported without asking for
    // confirmation again.
    const size_t asked = ui.prompter.messages.size();
    dialog.OnConfigureWhois();
    ASSERT_EQ(ui.prompter.messages.size(), asked + 1);
    EXPECT_EQ(ui.prompter.messages.back().text,
              QStringLiteral("This TLD is already configured with the same settings."));
}

} // namespace
