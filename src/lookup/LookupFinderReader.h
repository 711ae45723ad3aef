#pragma once

#include "domaindata/FinderReplyReader.h"

#include <memory>

class WhoisTokenSettings;

/// The domain finder's reading of whois replies, over the whois profile's
/// token settings (a server's own setting, else the key's built-in list).
class LookupFinderReader final : public FinderReplyReader
{
public:
    explicit LookupFinderReader(std::shared_ptr<WhoisTokenSettings> settings);
    static std::shared_ptr<LookupFinderReader> current();

    QString searchToken(const QString& server) const override;
    bool isRegistered(const QString& domain, const QString& reply,
                      const QString& server) const override;
    QStringList nameServers(const QString& reply, const QString& server) const override;
    QString extractField(const QString& reply, const QString& server,
                         const QString& tokenKey) const override;
    QString dateOrder(const QString& server) const override;
    QString cleanReply(const QString& server, const QString& reply) const override;

private:
    std::shared_ptr<WhoisTokenSettings> m_settings;
};
