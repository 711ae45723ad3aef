/*
 * Checks the coding helpers of the SMTP client without any server: Base64, the answers to login
 * challenges, MD5, header and body encoding, the search in EHLO replies, and the texts for
 * settings and errors. Results are compared byte for byte, partly with published examples and
 * partly with edge cases. The tests share no state, so they can run in any order.
 */
#include "foundation/CSmtp.h"
#include "foundation/ECSmtp.h"
#include "foundation/Md5Digest.h"
#include "foundation/SmtpBase64.h"
#include "foundation/SmtpMime.h"
#include "foundation/SmtpSasl.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns a thrown ECSmtp into its number and a normal return into 0, so one comparison covers both.
// An exception of another type passes through and fails the test.
int errorCodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ECSmtp& e) {
        return e.code();
    }
    return 0;
}

TEST(SmtpBase64, MatchesTheRfc4648Examples)
{
    // RFC 4648 section 10.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // Each pair is checked in both directions. One byte left over gives two padding signs, as in
    // "Zg==", and two give one, as in "Zm8=".
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain.toStdString());
        EXPECT_EQ(SmtpBase64::encode(plain), encoded);
        EXPECT_EQ(SmtpBase64::decode(encoded), plain);
    }
}

TEST(SmtpBase64, DecodingStopsAtPaddingOrAForeignCharacter)
{
    EXPECT_EQ(SmtpBase64::decode("Zm9v=Zm9v"), QByteArray("foo"));
    // A reply line can thus be decoded with its line end still attached.
    EXPECT_EQ(SmtpBase64::decode("Zm9vYmFy\r\n"), QByteArray("foobar"));
    EXPECT_EQ(SmtpBase64::decode("Zm9v YmFy"), QByteArray("foo"));
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(SmtpBase64::decode(QByteArray("\x00\xff", 2)), QByteArray());
}

TEST(SmtpSasl, CramMd5MatchesTheRfc2195Examples)
{
    // RFC 2195 section 2, and the same secret with another user and host.
    EXPECT_EQ(SmtpSasl::cramMd5Answer("tim", "tanstaaftanstaaf",
                                      "<1896.697170952@postoffice.reston.mci.net>"),
              QByteArray("tim b913a602c7eda7a495b4e6e7334d3890"));
    // The same example in its coded form: the challenge is decoded, answered, and the answer
    // encoded again.
    EXPECT_EQ(SmtpBase64::encode(SmtpSasl::cramMd5Answer(
                  "tim", "tanstaaftanstaaf",
                  SmtpBase64::decode("PDE4OTYuNjk3MTcwOTUyQHBvc3RvZmZpY2UucmVzdG9uLm1jaS5uZXQ+"))),
              QByteArray("dGltIGI5MTNhNjAyYzdlZGE3YTQ5NWI0ZTZlNzMzNGQzODkw"));
    EXPECT_EQ(SmtpSasl::cramMd5Answer("joe", "tanstaaftanstaaf",
                                      "<1896.697170952@postoffice.example.net>"),
              QByteArray("joe 3dbc88f0624776a737b39093f6eb6427"));
}

TEST(SmtpSasl, DigestMd5MatchesTheRfc2831Examples)
{
    // RFC 2831 section 4: the IMAP example, answered in the RFC's own order.
    const QByteArray imap = SmtpSasl::digestMd5Answer(
        "chris", "secret",
        "realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\","
        "algorithm=md5-sess,charset=utf-8",
        "OA6MHXh6VqTrRk", "imap/elwood.innosoft.com");
    // The realm and nonce of the challenge return in the answer, but its algorithm field does not.
    // The whole text is compared, so the order of the fields is fixed too.
    EXPECT_EQ(imap, QByteArray("charset=utf-8,username=\"chris\",realm=\"elwood.innosoft.com\","
                               "nonce=\"OA6MG9tEQGm2hh\",nc=00000001,cnonce=\"OA6MHXh6VqTrRk\","
                               "digest-uri=\"imap/elwood.innosoft.com\","
                               "response=d388dad90d4bbd760a152321f2143af7,qop=auth"));

    const QByteArray acap = SmtpSasl::digestMd5Answer(
        "chris", "secret", "realm=\"elwood.innosoft.com\",nonce=\"OA9BSXrbuRhWay\",qop=\"auth\"",
        "OA9BSuZWMSpW8m", "acap/elwood.innosoft.com");
    // Only the digest is compared here; the field order is already covered by the IMAP example.
    EXPECT_TRUE(acap.contains(",response=6084c6db3fede7352c551284490fd0fc,"));
}

TEST(SmtpSasl, DigestMd5ChallengeRules)
{
    // Without a realm in the challenge the answer leaves the field out and does not send it empty.
    const QByteArray noRealm = SmtpSasl::digestMd5Answer("u", "p", "nonce=\"abc\"", "c", "smtp/x");
    EXPECT_TRUE(noRealm.startsWith("charset=utf-8,username=\"u\",nonce=\"abc\",nc=00000001,"));
    // "cnonce" does not stand for "nonce".
    const QByteArray spaced =
        SmtpSasl::digestMd5Answer("u", "p", "cnonce=\"no\", nonce=\"yes\"", "c", "smtp/x");
    EXPECT_TRUE(spaced.contains(",nonce=\"yes\","));

    // The rows have no nonce, a nonce without quotes, a nonce or realm whose quote is not closed,
    // and a cnonce alone. Each must raise error 207, not yield an answer built from half-read
    // values.
    const QByteArray malformed[] = {
        "realm=\"r\",qop=\"auth\"", "nonce=abc",      "nonce=\"abc",
        "nonce=\"abc\",realm=\"r",  "cnonce=\"abc\"",
    };
    for (const QByteArray& challenge : malformed) {
        SCOPED_TRACE(challenge.toStdString());
        EXPECT_EQ(errorCodeOf([&] { SmtpSasl::digestMd5Answer("u", "p", challenge, "c", "s"); }),
                  207);
    }
}

TEST(SmtpSasl, ClientNoncesAreRandomHex)
{
    const QByteArray a = SmtpSasl::randomCnonce();
    const QByteArray b = SmtpSasl::randomCnonce();
    // 16 hex digits stand for 8 random bytes.
    EXPECT_EQ(a.size(), 16);
    EXPECT_NE(a, b);
    // fromHex skips characters that are not hex digits, so the round trip gives the same text only
    // for pure lower-case hex.
    EXPECT_EQ(QByteArray::fromHex(a).toHex(), a);
    // The user name is sent twice, then the password, separated by zero bytes: 4 + 1 + 4 + 1 + 6 =
    // 16. The length must be given, or the array would end at the first zero.
    EXPECT_EQ(SmtpSasl::plainResponse("user", "secret"),
              SmtpBase64::encode(QByteArray("user\0user\0secret", 16)));
}

TEST(Md5Digest, MisuseIsReportedAndChangesNothing)
{
    Md5Digest md5;
    // The misuse messages go to stderr, so the capture has to start before the first wrong call.
    testing::internal::CaptureStderr();
    // Asking too early returns an empty array and leaves the object usable, as the update and
    // finalize below show.
    EXPECT_TRUE(md5.hexDigest().isEmpty());
    EXPECT_TRUE(md5.rawDigest().isEmpty());
    md5.update("abc");
    md5.finalize();
    md5.finalize();
    // This late update must be dropped: the digest checked at the end is still that of "abc"
    // alone.
    md5.update("more");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
                      "MD5::raw_digest:  Can't get digest if you haven't finalized the digest!\n"
                      "MD5::finalize:  Already finalized this digest!\n"
                      "MD5::update:  Can't update a finalized digest!\n");
    // RFC 1321 appendix A.5.
    EXPECT_EQ(md5.hexDigest(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(ReplyHasKeyword, FindsEhloKeywordsOnly)
{
    struct Case
    {
        QByteArray reply;
        QByteArray keyword;
        bool found;
    };
    // A keyword counts only as a whole word: "AUTHX" and "XAUTH" do not match AUTH, nor "LOGINX"
    // LOGIN. The "=" in "AUTH=PLAIN" separates words like a blank, and case is ignored.
    const Case cases[] = {
        {"250-peer\r\n250-AUTH PLAIN LOGIN\r\n250 HELP\r\n", "AUTH", true},
        {"250-peer\r\n250-AUTH PLAIN LOGIN\r\n250 HELP\r\n", "LOGIN", true},
        {"250-peer\r\n250-AUTH PLAIN LOGIN\r\n250 HELP\r\n", "PLAIN", true},
        {"250-peer\r\n250-AUTH=PLAIN\r\n250 HELP\r\n", "AUTH", true},
        {"250-peer\r\n250-AUTH=PLAIN\r\n250 HELP\r\n", "PLAIN", true},
        {"250-peer\r\n250-auth login\r\n250 OK\r\n", "LOGIN", true},
        {"250-peer\r\n250-STARTTLS\r\n250 OK\r\n", "STARTTLS", true},
        {"250-peer\r\n250 AUTH XOAUTH2\r\n", "PLAIN", false},
        {"250-peer\r\n250-AUTH LOGINX\r\n250 OK\r\n", "LOGIN", false},
        {"250-peer\r\n250-AUTHX LOGIN\r\n250 OK\r\n", "AUTH", false},
        {"250-peer\r\n250 AUTH LOGIN", "LOGIN", false}, // ends the text
        {"AUTH LOGIN\r\n", "AUTH", false},              // first character
        {"250-peer\r\n250-XAUTH PLAIN\r\n250 OK\r\n", "AUTH", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.reply + " / " + c.keyword).toStdString());
        EXPECT_EQ(ReplyHasKeyword(c.reply, c.keyword), c.found);
    }
}

TEST(SmtpSecurity, SettingTextsAndTheirModes)
{
    // Unknown and empty texts give NotSet, not None. This matters because None is the setting that
    // lets a password go out unencrypted.
    const std::pair<const char*, SmtpSecurity> cases[] = {
        {"None", SmtpSecurity::None},      {"none", SmtpSecurity::None},
        {"TLS", SmtpSecurity::Tls},        {"tls", SmtpSecurity::Tls},
        {"STARTTLS", SmtpSecurity::Tls},   {"SSL", SmtpSecurity::Ssl},
        {"Not Set", SmtpSecurity::NotSet}, {"", SmtpSecurity::NotSet},
        {"plain", SmtpSecurity::NotSet},
    };
    for (const auto& [text, mode] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SmtpSecurityFromText(QString::fromLatin1(text)), mode);
    }
}

TEST(SmtpErrorText, KnownAndUnknownNumbers)
{
    EXPECT_EQ(SmtpErrorText(309), QByteArray("Server returned error after sending RCPT TO"));
    EXPECT_EQ(SmtpErrorText(0), QByteArray());
    // 109 and 403 get the same text as 999 and -1, so numbers without an entry need no check by
    // the caller.
    for (const int code : {109, 403, 999, -1}) {
        EXPECT_EQ(SmtpErrorText(code), QByteArray("Undefined error id (Incorrect SMTP Port?)"));
    }
}

TEST(SmtpMime, QuotedPrintableKeepsLinesShortAndEscapesWhatItMust)
{
    struct Case
    {
        QByteArray in;
        QByteArray out;
    };
    // The first literal is split because "\x9fe" would read the "e" as another hex digit. Blanks
    // and tabs are escaped only at a line's end. 80 letters break after 75, so that the "=" is the
    // 76th character; after 74 letters "=C3" would reach 77, so it moves to the next line.
    const Case cases[] = {
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         "Gr=C3=BC=C3=9Fe"},
        {"a=b", "a=3Db"},
        {"trailing \r\nnext\t", "trailing=20\r\nnext=09"},
        {"inner space", "inner space"},
        {QByteArray(80, 'x'), QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x')},
        // An escape is never split by a soft break.
        {QByteArray(74, 'x') + "\xc3\xbc", QByteArray(74, 'x') + "=\r\n=C3=BC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(SmtpMime::quotedPrintable(c.in), c.out);
    }
}

TEST(SmtpMime, EncodedWordsNeverSplitACharacter)
{
    EXPECT_EQ(SmtpMime::encodedWords(QStringLiteral("\u00fcber")),
              QByteArray("=?UTF-8?B?w7xiZXI=?="));
    // A word of 75 characters keeps 63 after its 12 of framing, so 60 of Base64 or 45 bytes. With
    // two bytes to a character 44 fit, and 80 bytes need two words.
    const QString longText(40, QChar(0x00e9)); // 80 bytes of UTF-8
    const QByteArray words = SmtpMime::encodedWords(longText);
    const QList<QByteArray> parts = words.split('\n');
    ASSERT_EQ(parts.size(), 2);
    QByteArray utf8;
    for (QByteArray part : parts) {
        // Removes the line end and the blank that fold the header between the words.
        part = part.trimmed();
        EXPECT_LE(part.size(), 75);
        ASSERT_TRUE(part.startsWith("=?UTF-8?B?") && part.endsWith("?="));
        // Cuts the 10 characters of "=?UTF-8?B?" and the 2 of "?=".
        const QByteArray piece = QByteArray::fromBase64(part.mid(10, part.size() - 12));
        EXPECT_EQ(QString::fromUtf8(piece).toUtf8(), piece); // whole characters only
        utf8 += piece;
    }
    EXPECT_EQ(QString::fromUtf8(utf8), longText);
    // "\r", "\n" and "\r\n" each count as one line break, but "\n\r" as two, which leaves an empty
    // line between "d" and "e".
    EXPECT_EQ(SmtpMime::crlfLines("a\rb\nc\r\nd\n\re"), QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne"));
}

} // namespace
