/*
 * Answers questions about a whois reply (registered or not, name servers, single fields, cleaned
 * text) from one shared token settings object. The parsing calls build a temporary extractor or
 * availability test around those settings, so no result of one reply is kept for the next.
 */
#include "lookup/LookupFinderReader.h"

#include "lookup/BuiltInTokenList.h"
#include "lookup/WhoisAvailability.h"
#include "lookup/WhoisFieldExtractor.h"
#include "lookup/WhoisReply.h"
#include "lookup/WhoisTokenSettings.h"

namespace {

/// The built-in list of a token key; 0 for a key without one.
int builtInListOf(const QString& tokenKey)
{
    namespace Key = WhoisTokenKeys;
    namespace List = BuiltInTokenListNumber;
    // A key that has a built-in list needs a row here, or extractField passes 0 for it. For
    // example, kStatusToken gives List::kStatus.
    static const struct
    {
        const char16_t* key;
        int list;
    } kLists[] = {
        {Key::kExpiryDateToken, List::kExpiryDate},
        {Key::kCreatedDateToken, List::kCreatedDate},
        {Key::kUpdatedDateToken, List::kUpdatedDate},
        {Key::kDeletionDateToken, List::kDeletionDate},
        {Key::kRegistrarToken, List::kRegistrar},
        {Key::kStatusToken, List::kStatus},
        {Key::kOwnerToken, List::kOwner},
        {Key::kDomainIdToken, List::kDomainId},
    };
    for (const auto& entry : kLists) {
        if (tokenKey == QStringView(entry.key))
            return entry.list;
    }
    return 0;
}

} // namespace

// The settings must not be null, since searchToken and dateOrder dereference them unchecked.
LookupFinderReader::LookupFinderReader(std::shared_ptr<WhoisTokenSettings> settings)
    : m_settings(std::move(settings))
{
}

// Each call makes a new reader, which holds on to the settings object it got here for its whole
// life.
std::shared_ptr<LookupFinderReader> LookupFinderReader::current()
{
    return std::make_shared<LookupFinderReader>(WhoisTokenSettings::current());
}

QString LookupFinderReader::searchToken(const QString& server) const
{
    return m_settings->searchToken(server);
}

bool LookupFinderReader::isRegistered(const QString& domain, const QString& reply,
                                      const QString& server) const
{
    Q_UNUSED(domain);
    // The verdict rests on the reply and the server alone; the domain has no influence on it.
    return WhoisAvailability(m_settings).IsDomainRegistered(reply, server);
}

QStringList LookupFinderReader::nameServers(const QString& reply, const QString& server) const
{
    QStringList list;
    WhoisFieldExtractor(m_settings).ExtractNameServers(WhoisReply(reply), server, list);
    return list;
}

QString LookupFinderReader::extractField(const QString& reply, const QString& server,
                                         const QString& tokenKey) const
{
    return WhoisFieldExtractor(m_settings)
        .ExtractWhoisField(WhoisReply(reply), server, tokenKey, builtInListOf(tokenKey));
}

QString LookupFinderReader::dateOrder(const QString& server) const
{
    return m_settings->dateFormat(server);
}

QString LookupFinderReader::cleanReply(const QString& server, const QString& reply) const
{
    // The cleanup gets its own string, so the caller's reply stays unchanged; QString shares the
    // text until one side is modified.
    QString copy = reply;
    return WhoisFieldExtractor(m_settings).ApplyCleanupTokens(copy, server);
}
