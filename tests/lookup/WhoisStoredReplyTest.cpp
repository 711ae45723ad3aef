// The compared values a reader gives for a reply it stores: read in the same
// pass as the row values, they must be what reading the raw reply on its own
// gives, for the real sample replies and for settings whose labels reach
// over the white space around a reply.

#include "lookup/LookupWhoisReader.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <QDirIterator>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

const QString kStoredReplySamples = QStringLiteral(KESTRAVA_TEST_DATA "/whois/");

std::string describeChangeValues(const WhoisChangeValues& v)
{
    const auto date = [](const OleDateTime& d) {
        return d.isValid() ? d.date().toString(Qt::ISODate) : QStringLiteral("-");
    };
    return QStringList{date(v.expiry), date(v.created), date(v.updated),   v.registrar,  v.status,
                       v.owner,        v.adminEmail,    v.registrantEmail, v.nameServers}
        .join(u'|')
        .toStdString();
}

std::string describeRowValues(const WhoisRowValues& v)
{
    const auto date = [](const std::optional<OleDateTime>& d) {
        return d ? d->date().toString(Qt::ISODate) : QStringLiteral("-");
    };
    return QStringList{v.availability.value_or(QStringLiteral("-")),
                       date(v.expiry),
                       date(v.created),
                       v.registrar,
                       v.status,
                       v.owner,
                       v.adminEmail,
                       v.nameServers.join(u',')}
        .join(u'|')
        .toStdString();
}

struct StoredReplyFixture
{
    TempProfile profile;
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("company.ini")));
    std::shared_ptr<WhoisTokenSettings> settings = std::make_shared<WhoisTokenSettings>(store);
    LookupWhoisReader reader{settings, nullptr};

    /// The raw reply's compared values as the stored reply gives them, after
    /// a first store that lets the server settle its settings.
    std::string storedRawValues(const QString& raw, const QString& server)
    {
        const QString text = reader.cleanText(raw, server);
        std::optional<WhoisChangeValues> values;
        for (int pass = 0; pass < 2; ++pass)
            reader.readStoredReply(QStringLiteral("example.test"), 1, raw, text, server, server,
                                   true, true, &values);
        return values ? describeChangeValues(*values) : "none";
    }
    std::string rawValues(const QString& raw, const QString& server)
    {
        return describeChangeValues(reader.readChangeValues(raw, server));
    }
};

TEST(WhoisStoredReply, RawValuesOfEverySampleAreThoseOfTheRawReply)
{
    StoredReplyFixture f;
    QDirIterator it(kStoredReplySamples, {QStringLiteral("*.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int samples = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString raw = QString::fromUtf8(file.readAll());
        const QString server = path.mid(kStoredReplySamples.size()).section(u'/', 0, 0);
        const std::string stored = f.storedRawValues(raw, server);
        if (stored != "none") {
            EXPECT_EQ(stored, f.rawValues(raw, server)) << path.toStdString();
        }
        ++samples;
    }
    EXPECT_GT(samples, 0);
}

TEST(WhoisStoredReply, LabelsOverTheEdgesOfTheTrimmedReplyReadTheRawReply)
{
    const QString server = QStringLiteral("whois.edge.test");
    struct Case
    {
        const char* name;
        const char* tokenKey;
        const char* setting;
        QString raw;
    };
    const Case cases[] = {
        // The anchor stands only with the line end after the last line: in
        // the raw reply it is found and leaves nothing to search.
        {"anchor ending in a line end", "Admin Email Token", "Admin Contact:{lf}@@Email:",
         QStringLiteral("Domain Name: edge.test\nEmail: a@edge.test\nAdmin Contact:\n")},
        // The label starts in the blank lines before the reply.
        {"label starting with blanks", "Registrar Token", " {lf}Sponsor:",
         QStringLiteral(" \nSponsor: Registrar A\nDomain Name: edge.test\nSponsor: Registrar B\n")},
        // A label of white space alone is found in the blanks before the reply.
        {"label of white space alone", "Registrar Token", "{lf}",
         QStringLiteral(" \nSponsor: Registrar A\nDomain Name: edge.test\n")},
        // A cleanup marker cuts the reply: the raw reply keeps the cut part.
        {"cut reply", "Registrar Token", "Registrar:",
         QStringLiteral("Registrar: Registrar Old\n#CUT#\nDomain Name: edge.test\n"
                        "Registrar: Registrar New\n") +
             QString(300, u'x') + u'\n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredReplyFixture f;
        f.store->writeString(server, QString::fromLatin1(c.tokenKey),
                             QString::fromLatin1(c.setting));
        f.store->writeString(server, QStringLiteral("Cleanup Token-1"), QStringLiteral("#CUT#"));
        EXPECT_EQ(f.storedRawValues(c.raw, server), f.rawValues(c.raw, server));
    }
}

TEST(WhoisStoredReply, AReplyStoredAgainReadsAsTheTextAndSettingsOfThisStore)
{
    const QString server = QStringLiteral("whois.again.test");
    const QString raw = QStringLiteral("Domain Name: again.test\nRegistrar: Registrar A\n"
                                       "Sponsor: Registrar B\nExpiry Date: 2031-02-03\n"
                                       "Name Server: ns1.again.test\n");
    struct Case
    {
        const char* name;
        /// Run between the first store and the second.
        std::function<void(StoredReplyFixture&)> between;
        QString text;
        bool registryReply;
        bool withNameServers;
    };
    const Case cases[] = {
        {"nothing changed", [](StoredReplyFixture&) {}, raw, true, true},
        {"a label changed",
         [&](StoredReplyFixture& f) {
             f.store->writeString(server, QStringLiteral("Registrar Token"),
                                  QStringLiteral("Sponsor:"));
         },
         raw, true, true},
        {"another cut text", [](StoredReplyFixture&) {}, raw.first(60), true, true},
        {"a registrar reply", [](StoredReplyFixture&) {}, raw, false, true},
        {"without name servers", [](StoredReplyFixture&) {}, raw, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredReplyFixture f;
        std::optional<WhoisChangeValues> values;
        // The first store may let the server settle its settings.
        for (int pass = 0; pass < 2; ++pass)
            f.reader.readStoredReply(QStringLiteral("again.test"), 1, raw, raw, server, server,
                                     true, true, &values);
        c.between(f);
        const WhoisRowValues again =
            f.reader.readStoredReply(QStringLiteral("again.test"), 1, raw, c.text, server, server,
                                     c.registryReply, c.withNameServers, &values);
        EXPECT_EQ(describeRowValues(again),
                  describeRowValues(
                      f.reader.readRowValues(c.text, server, c.registryReply, c.withNameServers)));
        ASSERT_TRUE(values);
        EXPECT_EQ(describeChangeValues(*values), f.rawValues(raw, server));
    }
}

} // namespace
