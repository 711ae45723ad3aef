/*
 * Runs CHttpGet against loopback peers and checks the reply text, error text, redirect target or
 * posted notices of a request. Most tests build an address with url(), let fetch() configure and
 * run one request, and read the finished object; table-driven ones do so row by row under
 * SCOPED_TRACE. Peer replies carry their own evidence: "plain" plus a path shows where a redirect
 * ended, and the echo report shows which headers and body were sent. The later fixture starts
 * listed requests that report through the hub's mailbox, and finds their notices by serial number,
 * which still works once a request is deleted.
 */
#include "HttpLoopbackTest.h"
#include "foundation/CHttpGet.h"
#include "foundation/HttpGetSync.h"
#include "foundation/HttpTransfer.h"
#include "platform/RegistryProfile.h"

#include <QCoreApplication>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Configure = std::function<void(CHttpGet&)>;

// Percent-encodes a whole address so that it can be the value of the "to" query parameter; its own
// ":", "/" and "?" would otherwise mix with the outer address. The encoded bytes are pure ASCII,
// so fromLatin1 loses nothing.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Builds a set-up step for a table row. The string is captured by value because the step runs
// later, when the temporary passed in by the row is gone.
Configure expecting(const QString& contentType)
{
    return [contentType](CHttpGet& r) { r.SetExpectedContentType(contentType); };
}

using CHttpGetLoopback = HttpLoopbackTest;

// Checks how reply bytes become text. Each row compares the entire reply, so a lost, doubled or
// wrongly decoded character fails it.
TEST_F(CHttpGetLoopback, DecodesTheReplyInTheCharsetItNames)
{
    struct Case
    {
        const char* name;
        QString address;
        Configure configure;
        QString reply;
    };
    // Each euro sign takes three UTF-8 bytes, so the text is 1 + 2000 * 3 = 6001 bytes long. The
    // leading "a" shifts the signs off the multiples of three: a cut at byte 2048, for example,
    // falls one byte into a sign, and a decoder that treated each piece alone would damage it.
    const QString euros = QStringLiteral("a") + QString(2000, QChar(0x20AC));
    const Case cases[] = {
        {"no charset: UTF-8",
         url(Kind::Plain, QStringLiteral("/utf8")),
         {},
         QStringLiteral("na\u00efve \u2603")},
        {"charset in the headers",
         url(Kind::Plain, QStringLiteral("/latin1")),
         {},
         QStringLiteral("caf\u00e9 na\u00efve")},
        {"charset in the page",
         url(Kind::Plain, QStringLiteral("/meta")),
         {},
         QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" "
                        "content=\"text/html; charset=ISO-8859-2\"></head>"
                        "<body>\u0105\u017c</body></html>")},
        {"characters across chunk boundaries",
         url(Kind::Tls, QStringLiteral("/straddle")),
         {},
         euros},
        {"a NUL byte cuts nothing",
         url(Kind::Plain, QStringLiteral("/nul")),
         {},
         QStringLiteral("beforeafter")},
        {"leading blank before https",
         QStringLiteral(" ") + url(Kind::Tls, QStringLiteral("/plain")),
         {},
         QStringLiteral("plain /plain")},
        {"upper-case scheme",
         url(Kind::Tls, QStringLiteral("/plain"))
             .replace(QStringLiteral("https"), QStringLiteral("HTTPS")),
         {},
         QStringLiteral("plain /plain")},
        {"expected type inside a longer header", url(Kind::Plain, QStringLiteral("/xml")),
         expecting(QStringLiteral("text/xml")), QStringLiteral("<x/>")},
        {"expected type *", url(Kind::Plain, QStringLiteral("/xml")),
         expecting(QStringLiteral("*")), QStringLiteral("<x/>")},
        {"expected type empty", url(Kind::Plain, QStringLiteral("/xml")), expecting(QString()),
         QStringLiteral("<x/>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = fetch(c.address, c.configure);
        // The lines below dereference r, so a null result has to end the test here; the remaining
        // rows are then not run.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetErrorText(), QString());
        EXPECT_EQ(r->replyText(), c.reply);
    }
}

// Checks that a Location value is resolved against the address in use, including its scheme, port
// and directory. From /a/b/redirect the target ../up/plain gives /a/up/plain, and side/plain gives
// /a/b/side/plain.
TEST_F(CHttpGetLoopback, FollowsRedirectsAgainstTheWholeCurrentAddress)
{
    struct Case
    {
        const char* name;
        QString address;
        QString reply;
    };
    // Absolute targets are passed through encoded() because they hold a scheme and port of their
    // own; the relative ones can stand in the query as they are.
    const Case cases[] = {
        {"absolute 301",
         url(Kind::Plain, QStringLiteral("/redirect?code=301&to=") +
                              encoded(url(Kind::Plain, QStringLiteral("/abs/plain")))),
         QStringLiteral("plain /abs/plain")},
        {"root-relative 302, port kept",
         url(Kind::Plain, QStringLiteral("/redirect?code=302&to=/root/plain")),
         QStringLiteral("plain /root/plain")},
        {"dot-dot 303", url(Kind::Plain, QStringLiteral("/a/b/redirect?code=303&to=../up/plain")),
         QStringLiteral("plain /a/up/plain")},
        {"path-relative", url(Kind::Plain, QStringLiteral("/a/b/redirect?to=side/plain")),
         QStringLiteral("plain /a/b/side/plain")},
        {"Content-Location is no target",
         url(Kind::Plain, QStringLiteral("/redirect?cl=1&to=/real/plain")),
         QStringLiteral("plain /real/plain")},
        {"https relative keeps scheme and port",
         url(Kind::Tls, QStringLiteral("/redirect?code=301&to=/tls/plain")),
         QStringLiteral("plain /tls/plain")},
        {"http to https",
         url(Kind::Plain, QStringLiteral("/redirect?to=") +
                              encoded(url(Kind::Tls, QStringLiteral("/up/plain")))),
         QStringLiteral("plain /up/plain")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = fetch(c.address);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetErrorText(), QString());
        EXPECT_EQ(r->replyText(), c.reply);
        // mid(6) drops the six characters of "plain ", leaving the path: "plain /a/up/plain"
        // becomes "/a/up/plain". GetUrl must therefore report the address finally reached, not the
        // one first asked for.
        EXPECT_TRUE(r->GetUrl().endsWith(c.reply.mid(6)));
    }
}

// Pins the exact error wording for each kind of failure, and with it the order of the checks: a
// 404 reports its status even when an expected content type is set.
TEST_F(CHttpGetLoopback, ReportsEachFailureByItsText)
{
    struct Case
    {
        const char* name;
        QString address;
        Configure configure;
        QString error; // "*": any non-empty text
        // What GetRedirectUrl must return. It is empty unless a row sets it, and holds the target
        // as the server sent it, not resolved: "pong", not a full address.
        QString redirect = {};
    };
    // Used both as the target in the address and as the expected redirect, so the row shows that
    // the refused target is still reported to the caller.
    const QString noRedirectTo = QStringLiteral("/moved/plain");
    // The scheme, host and port count towards the length limit. Padding with 2096 - prefix.size()
    // characters makes the address exactly 2096 long, however many digits the port has.
    const QString prefix = url(Kind::Plain, QStringLiteral("/plain?q="));
    const Case cases[] = {
        {"307 is not followed",
         url(Kind::Plain, QStringLiteral("/status?code=307")),
         {},
         QStringLiteral("Error: 307")},
        {"404",
         url(Kind::Plain, QStringLiteral("/status?code=404")),
         {},
         QStringLiteral("Error: 404")},
        {"401",
         url(Kind::Plain, QStringLiteral("/status?code=401")),
         {},
         QStringLiteral("Access Denied")},
        {"407 without proxy login",
         url(Kind::Plain, QStringLiteral("/status?code=407")),
         {},
         QStringLiteral("Access Denied")},
        {"redirect to the same address in other case",
         url(Kind::Plain, QStringLiteral("/self")),
         {},
         QStringLiteral("Site redirects to same location")},
        {"redirect without Location",
         url(Kind::Plain, QStringLiteral("/noloc")),
         {},
         QStringLiteral("Site redirects with no new location")},
        {"two addresses that redirect to each other",
         url(Kind::Plain, QStringLiteral("/ping")),
         {},
         QStringLiteral("Site redirects too many times"),
         QStringLiteral("pong")},
        {"no-redirect flag",
         url(Kind::Plain, QStringLiteral("/redirect?code=301&to=") + noRedirectTo),
         [](CHttpGet& r) { r.setNoRedirect(true); }, QStringLiteral("Site Redirects"),
         noRedirectTo},
        {"other scheme",
         QStringLiteral("ftp://127.0.0.1/x"),
         {},
         QStringLiteral("Not an http request")},
        {"no address", QStringLiteral("no address"), {}, QStringLiteral("Error Parsing URL")},
        {"no host", QStringLiteral("http://"), {}, QStringLiteral("Error Parsing URL")},
        {"URL of 2096 characters",
         prefix + QString(2096 - prefix.size(), u'a'),
         {},
         QStringLiteral("URL is too long")},
        {"content type missing", url(Kind::Plain, QStringLiteral("/plain")),
         expecting(QStringLiteral("application/json")),
         QStringLiteral("ContentType Error: Not application/json")},
        {"content type is checked on 200 only",
         url(Kind::Plain, QStringLiteral("/status?code=404")),
         expecting(QStringLiteral("application/json")), QStringLiteral("Error: 404")},
        {"certificate for another name",
         url(Kind::WrongName, QStringLiteral("/plain")),
         {},
         QStringLiteral("*")},
        {"client certificate asked, none configured",
         url(Kind::ClientAuth, QStringLiteral("/plain")),
         {},
         QStringLiteral("*")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = fetch(c.address, c.configure);
        ASSERT_NE(r, nullptr);
        // The two certificate rows require only that some error is reported; every other row must
        // match its text in full.
        if (c.error == QStringLiteral("*"))
            EXPECT_FALSE(r->GetErrorText().isEmpty());
        else
            EXPECT_EQ(r->GetErrorText(), c.error);
        // Checked for all rows, so a failure that has no target to report must leave the redirect
        // address empty.
        EXPECT_EQ(r->GetRedirectUrl(), c.redirect);
    }

    // One character shorter is sent.
    const auto r = fetch(prefix + QString(2095 - prefix.size(), u'a'));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetErrorText(), QString());
    // The peer names the path without its query, so the long padding does not show up in the
    // reply.
    EXPECT_EQ(r->replyText(), QStringLiteral("plain /plain"));
}

/// The echo peer's report as header name (lower case) to value.
std::map<QString, QString> echoed(const CHttpGet& r)
{
    // A name reported twice keeps its later value, since the assignment overwrites. The test of
    // duplicate request headers relies on this: a second x-one that was sent would replace the
    // first one here.
    std::map<QString, QString> fields;
    for (const QString& line : r.replyText().split(u'\n')) {
        // Splits at the first ": " only, so a value may contain that pair itself.
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        // Skips lines without a separator, where indexOf gives -1, and lines whose name would be
        // empty, where it gives 0.
        if (colon > 0)
            fields[line.left(colon)] = line.mid(colon + 2);
    }
    return fields;
}

// Checks what really goes over the wire, as reported by the echo peer: first a default GET, then a
// form POST, then a request whose header block was replaced.
TEST_F(CHttpGetLoopback, SendsTheMethodHeadersAndFormBody)
{
    // The blanks around the stored name are deliberate: the agent name expected below has none, so
    // the setting must be trimmed before it is sent.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HTTP User Agent"),
                       QStringLiteral("  KestravaTest/1.0  "));
    const auto get = fetch(url(Kind::Tls, QStringLiteral("/echo")));
    ASSERT_NE(get, nullptr);
    auto fields = echoed(*get);
    EXPECT_EQ(fields[QStringLiteral("method")], QStringLiteral("GET"));
    EXPECT_EQ(fields[QStringLiteral("user-agent")], QStringLiteral("KestravaTest/1.0"));
    EXPECT_EQ(fields[QStringLiteral("accept")], QStringLiteral("*/*"));
    // count() is used because operator[] would insert an empty entry and so could not tell a
    // missing header from an empty one.
    EXPECT_EQ(fields.count(QStringLiteral("accept-encoding")), 0U);
    EXPECT_EQ(fields.count(QStringLiteral("expect")), 0U);
    EXPECT_EQ(fields[QStringLiteral("body-hex")], QString());

    // POST data travels in the ANSI code page with the form content type.
    const auto post = fetch(url(Kind::Plain, QStringLiteral("/echo")),
                            [](CHttpGet& r) { r.SetPostData(QStringLiteral("a=caf\u00e9&b=1")); });
    ASSERT_NE(post, nullptr);
    fields = echoed(*post);
    EXPECT_EQ(fields[QStringLiteral("method")], QStringLiteral("POST"));
    EXPECT_EQ(fields[QStringLiteral("content-type")],
              QStringLiteral("application/x-www-form-urlencoded"));
    EXPECT_EQ(fields[QStringLiteral("body-hex")], QStringLiteral("613d636166e926623d31"));

    // Replaced headers: the first of two wins, Host stays the server's, and
    // the session's own agent name stands in for a missing User-Agent.
    const auto custom = fetch(url(Kind::Plain, QStringLiteral("/echo")), [](CHttpGet& r) {
        // This replaces the default block as a whole, User-Agent included, which is why the agent
        // configured above is not expected in this request.
        r.SetRequestHeaders(QStringLiteral("X-One: 1\r\nx-one: 2\r\nHost: elsewhere\r\n"));
    });
    ASSERT_NE(custom, nullptr);
    fields = echoed(*custom);
    EXPECT_EQ(fields[QStringLiteral("x-one")], QStringLiteral("1"));
    EXPECT_EQ(fields[QStringLiteral("host")],
              QStringLiteral("127.0.0.1:%1").arg(peer().port(Kind::Plain)));
    EXPECT_EQ(fields[QStringLiteral("user-agent")], QStringLiteral("Brevalo"));
}

// Checks that headers set by the caller follow a redirect on the same host but are dropped when
// the target is another host, and that a form body is dropped in the same way.
TEST_F(CHttpGetLoopback, SendsRequestHeadersOnlyToTheirOwnHost)
{
    // The second host is another loopback address, which not every system offers. Port 0 stands
    // for a peer that is not there, and the test is then skipped, not failed.
    if (peer().port(Kind::OtherHost) == 0)
        GTEST_SKIP() << "127.0.0.2 is not available here";
    // Appends to the existing block instead of replacing it, so the default User-Agent and Accept
    // lines stay and can be checked after the redirect.
    const Configure withKey = [](CHttpGet& r) {
        r.SetRequestHeaders(r.GetRequestHeaders() + QStringLiteral("X-Api-Key: secret\r\n"));
    };
    const auto same = fetch(url(Kind::Plain, QStringLiteral("/redirect?to=/echo")), withKey);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(echoed(*same)[QStringLiteral("x-api-key")], QStringLiteral("secret"));

    const auto other =
        fetch(url(Kind::Plain, QStringLiteral("/redirect?to=") +
                                   encoded(url(Kind::OtherHost, QStringLiteral("/echo")))),
              withKey);
    ASSERT_NE(other, nullptr);
    auto fields = echoed(*other);
    // Only the caller's own header may disappear. The two checks that follow make sure the request
    // to the new host still carries an agent name and Accept.
    EXPECT_EQ(fields.count(QStringLiteral("x-api-key")), 0U);
    EXPECT_FALSE(fields[QStringLiteral("user-agent")].isEmpty());
    EXPECT_EQ(fields[QStringLiteral("accept")], QStringLiteral("*/*"));

    // A form body stays with its host as well.
    const auto posted =
        fetch(url(Kind::Plain, QStringLiteral("/redirect?code=302&to=") +
                                   encoded(url(Kind::OtherHost, QStringLiteral("/echo")))),
              [](CHttpGet& r) { r.SetPostData(QStringLiteral("key=secret")); });
    ASSERT_NE(posted, nullptr);
    fields = echoed(*posted);
    // Without its body the request cannot go on as a POST, so the new host must see a plain GET.
    EXPECT_EQ(fields[QStringLiteral("method")], QStringLiteral("GET"));
    EXPECT_EQ(fields[QStringLiteral("body-hex")], QString());
}

// Narrows the rule to the full origin: on the same host, a change from https to http is already
// enough to drop the Authorization header and the form body.
TEST_F(CHttpGetLoopback, KeepsHeadersAndBodyOnlyForTheSameSchemeHostAndPort)
{
    struct Case
    {
        const char* name;
        QString address;
        // True when the echo peer must still see the Authorization header and the POST method
        // after the redirect.
        bool kept;
    };
    const QString toPlain = encoded(url(Kind::Plain, QStringLiteral("/echo")));
    const Case cases[] = {
        {"same origin over https", url(Kind::Tls, QStringLiteral("/redirect?code=302&to=/echo")),
         true},
        {"https to plain http on the same host",
         url(Kind::Tls, QStringLiteral("/redirect?code=302&to=") + toPlain), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = fetch(c.address, [](CHttpGet& get) {
            get.SetRequestHeaders(get.GetRequestHeaders() +
                                  QStringLiteral("Authorization: sso-key KEY:SECRET\r\n"));
            get.SetPostData(QStringLiteral("key=secret"));
        });
        ASSERT_NE(r, nullptr);
        // Has to hold before the fields are read: at() below throws when there is no "method"
        // entry, as with a failed reply.
        ASSERT_EQ(r->GetErrorText(), QString());
        const auto fields = echoed(*r);
        EXPECT_EQ(fields.count(QStringLiteral("authorization")), c.kept ? 1U : 0U);
        // With the origin unchanged, a 302 repeats the POST; it does not turn into a GET.
        EXPECT_EQ(fields.at(QStringLiteral("method")),
                  c.kept ? QStringLiteral("POST") : QStringLiteral("GET"));
    }
}

/// Points the environment's proxy at the loopback peer for one test.
class ScopedHttpProxy final
{
public:
    // Saves no_proxy in the initialiser, before the body removes it. A no_proxy list left in place
    // could let a request bypass the proxy under test.
    explicit ScopedHttpProxy(const QString& proxy) : m_noProxy(qgetenv("no_proxy"))
    {
        qputenv("http_proxy", proxy.toLatin1());
        qunsetenv("no_proxy");
    }
    // Runs when the test's scope ends, also when a failed ASSERT returns early, so the loopback
    // proxy does not leak into later tests.
    ~ScopedHttpProxy()
    {
        qunsetenv("http_proxy");
        qputenv("no_proxy", m_noProxy);
    }
    // A copy would run the destructor a second time and change the environment while the first
    // object is still in use.
    ScopedHttpProxy(const ScopedHttpProxy&) = delete;
    ScopedHttpProxy& operator=(const ScopedHttpProxy&) = delete;

private:
    QByteArray m_noProxy;
};

// Checks requests sent through a proxy: one that needs no login, one refused for lack of a login,
// and the same one admitted with it.
TEST_F(CHttpGetLoopback, GoesThroughTheEnvironmentsProxy)
{
    // Has to exist before the first fetch and outlive the last one, because the environment is
    // changed only while it lives.
    const ScopedHttpProxy proxy(url(Kind::Plain, QString()));
    // Names under .invalid are reserved and never resolve, so a reply to this address can only
    // have come through the proxy.
    const QString open = QStringLiteral("http://kestrava.invalid/x/plain");
    const QString guarded = QStringLiteral("http://kestrava.invalid/needauth/plain");
    const Configure login = [](CHttpGet& r) {
        r.SetProxyLogin(QStringLiteral("user"));
        r.SetProxyPassword(QStringLiteral("secret"));
    };

    // Goes through the proxy as well, despite its name; it just carries no login. The reply
    // repeats the full address, because a client sends a proxy the whole URL and not only the
    // path.
    const auto direct = fetch(open);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->replyText(), QStringLiteral("proxied ") + open);

    const auto refused = fetch(guarded);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetErrorText(), QStringLiteral("Access Denied"));

    const auto admitted = fetch(guarded, login);
    ASSERT_NE(admitted, nullptr);
    EXPECT_EQ(admitted->GetErrorText(), QString());
    EXPECT_EQ(admitted->replyText(), QStringLiteral("proxied ") + guarded);
}

// Checks that a byte cap stops the reading early without turning the reply into an error.
TEST_F(CHttpGetLoopback, StopsReadingWithinOneChunkOfTheByteCap)
{
    const QString large = url(Kind::Plain, QStringLiteral("/large?n=100000"));
    const auto capped = fetch(large, [](CHttpGet& r) { r.setByteCap(20480); });
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->GetErrorText(), QString());
    // The cap ends the reading but does not trim what has arrived. The text may run over by less
    // than one 2048-byte chunk, so 20480 to 22527 characters are accepted.
    EXPECT_GE(capped->replyText().size(), 20480);
    EXPECT_LT(capped->replyText().size(), 20480 + 2048);

    const auto whole = fetch(large);
    ASSERT_NE(whole, nullptr);
    // The same address without a cap yields all 100000 bytes, so the shorter text above is the
    // cap's doing.
    EXPECT_EQ(whole->replyText().size(), 100000);
}

// Checks the fixed read limit from both sides: a reply of exactly kMaxReplyBytes is whole, and one
// byte more makes it fail. A POST meets the same limit.
TEST_F(CHttpGetLoopback, AReplyBeyondTheReadLimitFailsAsCutOff)
{
    constexpr qint64 limit = HttpTransfer::kMaxReplyBytes;
    const auto huge = [](qint64 bytes) {
        return url(Kind::Plain, QStringLiteral("/huge?n=%1").arg(bytes));
    };
    const auto whole = fetch(huge(limit));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetErrorText(), QString());
    EXPECT_EQ(whole->replyText().size(), limit);

    const auto cut = fetch(huge(limit + 1));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->GetErrorText(),
              QStringLiteral("The reply is larger than 64 MiB, the most that is read: it was "
                             "cut off"));

    // The form post of an alert meets the same limit.
    const auto posted = fetch(huge(limit + 1),
                              [](CHttpGet& r) { r.SetPostData(QStringLiteral("alert=x")); });
    ASSERT_NE(posted, nullptr);
    EXPECT_TRUE(posted->GetErrorText().contains(QStringLiteral("64 MiB")));

    // A byte cap of the request's own still ends the reply as a whole one.
    const auto capped = fetch(huge(limit + 1), [](CHttpGet& r) { r.setByteCap(20480); });
    ASSERT_NE(capped, nullptr);
    // Here the request's own cap of 20480 is reached long before the fixed limit, so the oversized
    // reply ends without an error.
    EXPECT_EQ(capped->GetErrorText(), QString());
}

// Tells three outcomes apart: a readable date, a header that cannot be parsed, and no header at
// all.
TEST_F(CHttpGetLoopback, ReadsTheLastModifiedTimeOfA200Reply)
{
    const auto dated = fetch(url(Kind::Plain, QStringLiteral("/lastmod")));
    ASSERT_NE(dated, nullptr);
    EXPECT_EQ(dated->lastModified(), OleDateTime(2015, 10, 21, 7, 28, 0));

    const auto unreadable = fetch(url(Kind::Plain, QStringLiteral("/lastmod?v=someday")));
    ASSERT_NE(unreadable, nullptr);
    // An unreadable date gives an invalid value, while a missing header gives a valid one with day
    // number 0. Callers can tell the two apart only by asking isValid().
    EXPECT_FALSE(unreadable->lastModified().isValid());

    const auto undated = fetch(url(Kind::Plain, QStringLiteral("/plain")));
    ASSERT_NE(undated, nullptr);
    EXPECT_TRUE(undated->lastModified().isValid());
    EXPECT_EQ(undated->lastModified().dayNumber(), 0.0);
}

// A peer that sends nothing must not hold the request for ever: it has to end by itself, with an
// error and no text.
TEST_F(CHttpGetLoopback, EndsAStalledExchangeAfterAThirdOfItsTimeOut)
{
    CHttpGet r;
    r.StartRequest(url(Kind::Plain, QStringLiteral("/stall")), 3000);
    // The 20 s are only a ceiling for a request that fails to end. The results are read after the
    // wait because the worker fills them in.
    ASSERT_TRUE(r.waitFinished(std::chrono::seconds(20)));
    EXPECT_FALSE(r.GetErrorText().isEmpty());
    EXPECT_EQ(r.replyText(), QString());
}

// Both forms of oversized headers must give the same error text and leave the reply empty.
TEST_F(CHttpGetLoopback, RefusesHugeReplyHeadersAsTooLarge)
{
    for (const char* path : {"/bigheader", "/bigheader?lines=1"}) {
        SCOPED_TRACE(path);
        const auto r = fetch(url(Kind::Plain, QString::fromLatin1(path)));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetErrorText(), QStringLiteral("The reply's headers are too large"));
        EXPECT_EQ(r->replyText(), QString());
    }
}

TEST_F(CHttpGetLoopback, EndsATricklingExchangeAtTwiceItsTimeOut)
{
    // The peer sends a little every 20 ms for 30 s: never a stall, yet the
    // request must end by itself well before.
    CHttpGet r;
    // Twice 1500 ms is 3 s, far below both the 20 s ceiling of the wait and the 30 s for which the
    // peer keeps sending.
    r.StartRequest(url(Kind::Plain, QStringLiteral("/slow")), 1500);
    ASSERT_TRUE(r.waitFinished(std::chrono::seconds(20)));
    // This is libcurl's own wording for an expired time limit, passed on unchanged.
    EXPECT_EQ(r.GetErrorText(), QStringLiteral("Timeout was reached"));
}

// When the owner gives up, it gets a null result and the request moves to the registry's cancelled
// list.
TEST_F(CHttpGetLoopback, SyncOwnerGivesUpAfterItsTimeOut)
{
    auto request = std::make_unique<CHttpGet>();
    request->SetUrl(url(Kind::Plain, QStringLiteral("/slow")));
    // The peer keeps sending, so only the owner's own time-out ends the wait.
    EXPECT_EQ(RunHttpGetSync(std::move(request), 1500, {}, m_registry), nullptr);
    EXPECT_EQ(m_registry.cancelledCount(), 1);
}

TEST_F(CHttpGetLoopback, SyncOwnerStopsWaitingOnceCancelled)
{
    auto request = std::make_unique<CHttpGet>();
    request->SetUrl(url(Kind::Plain, QStringLiteral("/slow")));
    // The owner's worker was told to stop: without the flag only the 60 s
    // time-out would end this wait.
    const std::atomic<bool> cancel{true};
    // The flag is already set before the call, so the wait must notice it by itself; the request
    // is then handed over just as after a time-out.
    EXPECT_EQ(RunHttpGetSync(std::move(request), 60000, {}, m_registry, &cancel), nullptr);
    EXPECT_EQ(m_registry.cancelledCount(), 1);
}

// Without this setting the same address fails, as a row of the failure table shows; with it the
// reply arrives in full.
TEST_F(CHttpGetLoopback, OffersTheConfiguredClientCertificateOnTheResend)
{
    // The setting holds the path of a PEM file, not the certificate itself, and is written before
    // the request is made.
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HTTP Client Certificate"),
                       peer().clientPemFile());
    const auto r = fetch(url(Kind::ClientAuth, QStringLiteral("/plain")));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetErrorText(), QString());
    EXPECT_EQ(r->replyText(), QStringLiteral("plain /plain"));
}

TEST_F(CHttpGetLoopback, ARequestCanRefuseToOfferTheClientCertificate)
{
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("HTTP Client Certificate"),
                       peer().clientPemFile());
    // The value set on the request takes precedence over the profile setting written above, so no
    // certificate is offered and the exchange fails.
    const auto r = fetch(url(Kind::ClientAuth, QStringLiteral("/plain")),
                         [](CHttpGet& g) { g.SetClientCertificate(QString()); });
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->GetErrorText().isEmpty());
}

// Asynchronous use: notices through the mailbox.

class CHttpGetNotices : public HttpLoopbackTest
{
protected:
    /// Starts a request that reports to the test's hub and lists it.
    CHttpGet* startListed(const QString& address, int requestId, const Configure& configure = {})
    {
        // Everything that shapes the notices is set before StartRequest, because the worker may
        // post its first one at once.
        auto r = std::make_unique<CHttpGet>();
        r->setMessageId(kMessage);
        r->setRequestId(requestId);
        r->SetRequestTag(QStringLiteral("test::::%1").arg(requestId));
        // Calling an empty std::function throws, and the default argument is empty.
        if (configure)
            configure(*r);
        r->StartRequest(address, 20000, m_hub.mailbox());
        // The registry now owns the request. The returned pointer stays usable until the request
        // is removed or swept from its lists.
        return m_registry.add(std::move(r));
    }

    // Waits until the request has reported received bytes, so that a test can cancel, abandon or
    // delete it in the middle of a reply.
    bool waitForBytes(std::uint64_t serial)
    {
        return waitUntil([this, serial] {
            for (const Received& n : noticesOf(serial))
                if (n.code == kHttpGetProgress && n.notice.bytesReceived > 0)
                    return true;
            return false;
        });
    }
};

// Runs several requests at once and checks each one's notices as a sequence: states and progress
// first, then exactly one completion, with nothing after it.
TEST_F(CHttpGetNotices, PostsOneCompletionAfterItsProgress)
{
    struct Case
    {
        QString address;
        long long code;
    };
    const Case cases[] = {
        {url(Kind::Plain, QStringLiteral("/plain")), kHttpGetDone},
        {url(Kind::Tls, QStringLiteral("/large?n=10000")), kHttpGetDone},
        {url(Kind::Plain, QStringLiteral("/redirect?to=/r/plain")), kHttpGetDone},
        {url(Kind::Plain, QStringLiteral("/status?code=404")), kHttpGetFailed},
        {url(Kind::WrongName, QStringLiteral("/plain")), kHttpGetFailed},
    };
    std::vector<CHttpGet*> started;
    // The five requests get the ids 0x10001 to 0x10005, so a state code carries only 1 to 5. The
    // tag, by contrast, holds the full id, 65537 for the first.
    int id = 0x10000; // only the low 16 bits travel with a state
    for (const Case& c : cases)
        started.push_back(startListed(c.address, ++id));
    // A request stays on the running list until it is removed, so the count is five even if some
    // have already finished.
    EXPECT_EQ(m_registry.runningCount(), static_cast<int>(std::size(cases)));

    ASSERT_TRUE(waitUntil([&] {
        for (const CHttpGet* r : started)
            if (completionsOf(r->serial()) == 0)
                return false;
        return true;
    }));
    for (std::size_t i = 0; i < started.size(); ++i) {
        SCOPED_TRACE(cases[i].address.toStdString());
        const std::uint64_t serial = started[i]->serial();
        const std::vector<Received> notices = noticesOf(serial);
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(completionsOf(serial), 1);
        const Received& last = notices.back();
        EXPECT_EQ(last.code, cases[i].code);
        EXPECT_EQ(last.notice.requestTag, QStringLiteral("test::::%1").arg(0x10001 + i));
        // An error text must be present exactly when the completion code is the one for failure.
        EXPECT_EQ(last.notice.errorText.isEmpty(), cases[i].code == kHttpGetDone);

        QStringList states;
        qint64 bytes = 0;
        for (const Received& n : notices) {
            if (n.code == kHttpGetProgress) {
                // Byte counts are running totals, so they may repeat but must never fall, not even
                // across a redirect.
                EXPECT_GE(n.notice.bytesReceived, bytes);
                bytes = n.notice.bytesReceived;
            } else if (n.code ==
                       (kHttpGetStatus | ((0x10001 + static_cast<long long>(i)) & 0xFFFF))) {
                states << n.notice.statusText;
            }
        }
        EXPECT_TRUE(states.contains(QStringLiteral("Connecting to server")));
        EXPECT_TRUE(states.contains(QStringLiteral("Connection closed")));
        // Failed requests are left out because a rejected certificate ends the exchange during the
        // handshake, before any request is sent.
        if (cases[i].code == kHttpGetDone) {
            EXPECT_TRUE(states.contains(QStringLiteral("Request sent to server")));
            // The last progress count must equal the reply's size in UTF-8 bytes, not in
            // characters.
            EXPECT_EQ(bytes, last.notice.replyText.toUtf8().size());
        }
    }
    for (const CHttpGet* r : started)
        EXPECT_TRUE(m_registry.RemoveHttpGet(r->serial()));
    EXPECT_EQ(m_registry.runningCount(), 0);
}

// Checks two ways to cut down notices: with progress switched off only the completion is posted,
// and with message id 1023 nothing is posted at all.
TEST_F(CHttpGetNotices, SendsOnlyWhatItsSettingsAllow)
{
    CHttpGet* quiet = startListed(url(Kind::Plain, QStringLiteral("/large?n=10000")), 1,
                                  [](CHttpGet& r) { r.setProgressEnabled(false); });
    CHttpGet* silent = startListed(url(Kind::Plain, QStringLiteral("/plain")), 2,
                                   [](CHttpGet& r) { r.setMessageId(1023); });
    ASSERT_TRUE(waitUntil([&] { return completionsOf(quiet->serial()) == 1; }));
    // This request posts no completion to wait for, so the test waits on the object itself.
    ASSERT_TRUE(silent->waitFinished(std::chrono::seconds(20)));
    EXPECT_EQ(silent->replyText(), QStringLiteral("plain /plain"));
    // Delivers whatever is still queued; otherwise a late notice would escape the counts below.
    QCoreApplication::processEvents();
    EXPECT_EQ(noticesOf(quiet->serial()).size(), 1U);
    EXPECT_EQ(noticesOf(silent->serial()).size(), 0U);
}

// Cancelling is not a failure: the request still posts its completion, with the done code, no
// error and the part of the text it had read.
TEST_F(CHttpGetNotices, CancelledRequestFinishesWithTheTextReadSoFar)
{
    CHttpGet* slow = startListed(url(Kind::Plain, QStringLiteral("/slow")), 1);
    // Without this wait the cancel could come before the first byte, and there would be no partial
    // text to check.
    ASSERT_TRUE(waitForBytes(slow->serial()));
    m_registry.CancelHttpGet(slow);
    ASSERT_TRUE(waitUntil([&] { return completionsOf(slow->serial()) == 1; }));
    // The request is now on the cancelled list but still exists, so its serial can still be read
    // through the pointer.
    const Received done = noticesOf(slow->serial()).back();
    EXPECT_EQ(done.code, kHttpGetDone);
    EXPECT_EQ(done.notice.errorText, QString());
    EXPECT_TRUE(done.notice.replyText.startsWith(QStringLiteral("sss")));
}

// Covers two ways to drop a request in mid-reply: abandoning it to the registry and deleting it
// outright. Neither may post a completion.
TEST_F(CHttpGetNotices, AbandonedOrDeletedRequestPostsNothingMore)
{
    CHttpGet* abandoned = startListed(url(Kind::Plain, QStringLiteral("/slow")), 1);
    auto owned = std::make_unique<CHttpGet>();
    owned->setMessageId(kMessage);
    owned->StartRequest(url(Kind::Tls, QStringLiteral("/slow")), 20000, m_hub.mailbox());
    // Kept in a variable because the object is gone by the time its notices are counted.
    const std::uint64_t ownedSerial = owned->serial();
    ASSERT_TRUE(waitForBytes(abandoned->serial()));
    ASSERT_TRUE(waitForBytes(ownedSerial));

    EXPECT_TRUE(abandoned->Abandon(m_registry));
    EXPECT_EQ(m_registry.runningCount(), 0);
    EXPECT_TRUE(m_registry.IsHttpGetCancelled(abandoned));
    owned.reset(); // stops the worker and waits for it

    // Read before the sweep below, which frees the abandoned request.
    const std::uint64_t abandonedSerial = abandoned->serial();
    // Abandoning does not wait for the worker, and DeleteFinished frees only finished requests, so
    // the sweep is repeated until the list is empty.
    ASSERT_TRUE(waitUntil([&] {
        m_registry.DeleteFinished();
        return m_registry.cancelledCount() == 0;
    }));
    QCoreApplication::processEvents(); // anything posted is delivered by now
    EXPECT_EQ(completionsOf(abandonedSerial), 0);
    EXPECT_EQ(completionsOf(ownedSerial), 0);

    CHttpGet idle;
    // A request that was never started or listed has nothing to abandon: the call returns false
    // and adds nothing to the cancelled list.
    EXPECT_FALSE(idle.Abandon(m_registry));
    EXPECT_EQ(m_registry.cancelledCount(), 0);
}

} // namespace
