// Parses every sample whois and RDAP reply into the values of a domain row:
// availability, the four dates, registrar, status, owner, organisation,
// country, the four e-mail addresses, ID, phone, address, name servers and
// the registrar referral, after the cleanup cut; as storing a reply does.
//
//   build/release/bench/whois_parse_bench

#include "foundation/DateParser.h"
#include "lookup/BuiltInTokenList.h"
#include "lookup/RdapFlattener.h"
#include "lookup/WhoisAvailability.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisReferral.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisTokenLanguage.h"
#include "lookup/WhoisTokenSettings.h"
#include "platform/ProfileStore.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct Sample
{
    QString server;
    QString text;
};

std::vector<Sample> loadSamples()
{
    const std::filesystem::path source(__FILE__);
    const QString root =
        QString::fromStdString((source.parent_path().parent_path() / "tests/data/whois/").string());
    std::vector<Sample> samples;
    QDirIterator it(root, {QStringLiteral("*.txt"), QStringLiteral("*.json")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const QString server = path.mid(root.size()).section(u'/', 0, 0);
        if (server != u"rdap") {
            samples.push_back({server, QString::fromUtf8(bytes)});
            continue;
        }
        QStringList lines;
        if (RdapFlattener::flatten(bytes, lines)) {
            const QString address = QStringLiteral("https://rdap.example/");
            samples.push_back({address, QStringLiteral("RDAP: ") + address +
                                            QStringLiteral("domain/x\n\n") + lines.join(u'\n') +
                                            u'\n'});
        }
    }
    return samples;
}

QString key(const char16_t* k)
{
    return QString::fromUtf16(k);
}

struct RowValues
{
    QString availability;
    OleDateTime dates[4];
    QString texts[12];
    QStringList nameServers;
    QString referral;
};

class RowParser
{
public:
    explicit RowParser(std::shared_ptr<ProfileStore> store)
        : m_settings(std::make_shared<WhoisTokenSettings>(store)), m_extractor(m_settings),
          m_availability(m_settings), m_referral(m_settings)
    {
    }

    RowValues parse(const Sample& sample)
    {
        RowValues row;
        QString text = sample.text;
        m_extractor.ApplyCleanupTokens(text, sample.server);
        const WhoisReply reply(text);
        const QString& server = sample.server;

        if (reply.isRdap()) {
            row.availability = text.contains(QLatin1String("RDAP: 404:Domain not found"))
                                   ? QStringLiteral("Available")
                                   : QStringLiteral("NA");
        } else if (WhoisAvailability::CanDecideAvailability(text)) {
            row.availability = m_availability.IsDomainRegistered(text, server)
                                   ? QStringLiteral("NA")
                                   : QStringLiteral("Available");
        }
        const QString dateFormat = m_settings->dateFormat(server);
        const std::pair<const char16_t*, int> dateTokens[] = {
            {WhoisTokenKeys::kExpiryDateToken, BuiltInTokenListNumber::kExpiryDate},
            {WhoisTokenKeys::kCreatedDateToken, BuiltInTokenListNumber::kCreatedDate},
            {WhoisTokenKeys::kUpdatedDateToken, BuiltInTokenListNumber::kUpdatedDate},
            {WhoisTokenKeys::kDeletionDateToken, BuiltInTokenListNumber::kDeletionDate},
        };
        for (int i = 0; i < 4; ++i) {
            DateOrderHint hint = dateFormat;
            ParseDate(m_extractor.ExtractWhoisField(reply, server, key(dateTokens[i].first),
                                                    dateTokens[i].second),
                      row.dates[i], hint);
        }
        row.texts[0] =
            m_extractor.ExtractWhoisField(reply, server, key(WhoisTokenKeys::kRegistrarToken),
                                          BuiltInTokenListNumber::kRegistrar);
        m_extractor.ExtractWhoisStatus(reply, server, row.texts[1]);
        row.texts[2] = m_extractor.ExtractWhoisOwner(reply, server);
        row.texts[3] =
            m_extractor.ExtractWhoisField(reply, server, key(WhoisTokenKeys::kOrganizationToken),
                                          BuiltInTokenListNumber::kOrganization);
        row.texts[4] = m_extractor.ExtractWhoisField(
            reply, server, key(WhoisTokenKeys::kCountryToken), BuiltInTokenListNumber::kCountry);
        row.texts[5] =
            m_extractor.ExtractWhoisEmail(reply, server, key(WhoisTokenKeys::kAdminEmailToken),
                                          BuiltInTokenListNumber::kAdminEmail);
        row.texts[6] =
            m_extractor.ExtractWhoisEmail(reply, server, key(WhoisTokenKeys::kTechEmailToken),
                                          BuiltInTokenListNumber::kTechEmail);
        row.texts[7] =
            m_extractor.ExtractWhoisEmail(reply, server, key(WhoisTokenKeys::kBillingEmailToken),
                                          BuiltInTokenListNumber::kBillingEmail);
        row.texts[8] =
            m_extractor.ExtractWhoisEmail(reply, server, key(WhoisTokenKeys::kRegistrantEmailToken),
                                          BuiltInTokenListNumber::kRegistrantEmail);
        row.texts[9] = m_extractor.ExtractWhoisField(
            reply, server, key(WhoisTokenKeys::kDomainIdToken), BuiltInTokenListNumber::kDomainId);
        row.texts[10] = m_extractor.ExtractWhoisPhone(
            reply, server, key(WhoisTokenKeys::kAdminPhoneToken),
            BuiltInTokenListNumber::kAdminPhone, BuiltInTokenListNumber::kAdminEmail);
        row.texts[11] = m_extractor.ExtractMultiLineField(
            reply, server, key(WhoisTokenKeys::kRegistrantAddressToken),
            BuiltInTokenListNumber::kRegistrantAddress);
        m_extractor.ExtractNameServers(reply, server, row.nameServers);
        row.referral = m_referral.GetRegistrarWhoisServer(text, server);
        return row;
    }

private:
    std::shared_ptr<WhoisTokenSettings> m_settings;
    WhoisFieldExtractor m_extractor;
    WhoisAvailability m_availability;
    WhoisReferral m_referral;
};

void BM_ParseEverySampleIntoARow(benchmark::State& state)
{
    const std::vector<Sample> samples = loadSamples();
    QTemporaryDir dir;
    RowParser parser(std::make_shared<ProfileStore>(dir.filePath(QStringLiteral("company.ini"))));
    // One pass first, so the servers have learnt their tokens and formats.
    for (const Sample& sample : samples)
        parser.parse(sample);
    for (auto _ : state) {
        for (const Sample& sample : samples)
            benchmark::DoNotOptimize(parser.parse(sample));
    }
    state.SetItemsProcessed(state.iterations() * qint64(samples.size()));
    state.counters["replies"] = double(samples.size());
}
BENCHMARK(BM_ParseEverySampleIntoARow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
