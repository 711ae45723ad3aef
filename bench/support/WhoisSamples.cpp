/*
 * Loads recorded server replies from the source tree as text samples and can register each
 * sample's server under a made-up TLD. RDAP replies are flattened to lines first, so both kinds
 * end up as plain text.
 */
#include "support/WhoisSamples.h"

#include "lookup/RdapFlattener.h"
#include "lookup/WhoisServerTable.h"

#include <QFile>
#include <QStringList>

#include <filesystem>

std::vector<WhoisSample> loadWhoisSamples(bool rdap)
{
    const QString root = QStringLiteral(KESTRAVA_SOURCE_DIR "/tests/data/whois/");
    QStringList paths;
    const char* extension = rdap ? ".json" : ".txt";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.toStdString())) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            paths << QString::fromStdString(entry.path().string());
    }
    // Directory iteration has no fixed order; sorting keeps each sample's index, and so its TLD,
    // the same between runs.
    paths.sort();
    std::vector<WhoisSample> samples;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // The first folder below the root names the server: "whois.example/a.txt" gives
        // "whois.example".
        const QString server = path.mid(root.size()).section(u'/', 0, 0);
        if (!rdap) {
            samples.push_back({path, server, QString::fromUtf8(bytes)});
            continue;
        }
        QStringList lines;
        // A reply that cannot be flattened is left out, as is a file that cannot be opened.
        if (RdapFlattener::flatten(bytes, lines)) {
            const QString address = QStringLiteral("https://rdap.example/");
            samples.push_back({path, address,
                               QStringLiteral("RDAP: ") + address + QStringLiteral("\n\n") +
                                   lines.join(u'\n') + u'\n'});
        }
    }
    return samples;
}

// Sample i answers for TLD "t" plus i, so callers must use the same vector in the same order.
void answerSampleTlds(const std::vector<WhoisSample>& samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("t%1").arg(i),
                                                          samples[i].server);
}
