#pragma once

#include "domaindata/WhoisTextReader.h"

#include <memory>

class WhoisServerTable;
class WhoisTokenSettings;

/// Reads whois and flattened RDAP replies for the domain table with the
/// token settings of the server that answered, as the current whois profile
/// has them: the server table names a domain's registry server, the
/// referral names the registrar's, and the field extractors, the date parser
/// and the availability decision give the row values.
class LookupWhoisReader final : public WhoisTextReader
{
public:
    /// Null arguments follow the current whois profile at every call.
    LookupWhoisReader(std::shared_ptr<WhoisTokenSettings> settings,
                      std::shared_ptr<WhoisServerTable> servers);
    /// A reader that follows the current whois profile, also when the user
    /// switches it.
    static std::shared_ptr<LookupWhoisReader> current();

    QString registryServer(const QString& domain) override;
    QString registrarServer(const QString& registryText, const QString& registryServer) override;
    QString cleanText(const QString& text, const QString& server) override;
    WhoisRowValues readRowValues(const QString& text, const QString& server, bool registryReply,
                                 bool withNameServers) override;
    WhoisChangeValues readChangeValues(const QString& text, const QString& server) override;
    /// Also true for a server's refusal to answer for now: it holds no data
    /// of the domain either.
    bool isFailedLookupText(QStringView text) const override;

private:
    std::shared_ptr<WhoisTokenSettings> settings() const;

    std::shared_ptr<WhoisTokenSettings> m_settings;
    std::shared_ptr<WhoisServerTable> m_servers;
};
