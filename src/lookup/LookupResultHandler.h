#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class LookupResultFrame;
class WhoisTextReader;

/// The main window's handling of lookup results on the user-interface
/// thread: a whois reply is stored into its row and may queue the lookup
/// at the registrar (its whois server or its web API); a finished HTTP
/// request is routed by its tag (registrar domain lists, registrar whois
/// texts, product news, and the kinds nothing starts); a DNS check and the
/// other network results go to the document.
class LookupResultHandler final
{
public:
    /// The first key of a news request nobody asked for (the check after
    /// start-up): its failure is not shown.
    static constexpr char16_t kQuietNewsKey[] = u"NEWS_STARTUP";

    /// The whois result codes.
    enum WhoisResultCode
    {
        ReplyObtained = 10,
        QueryFailed = 11,
        NoDnsRecord = 27,
    };

    LookupResultHandler(LookupResultFrame& frame, WhoisTextReader& servers);

    /// One whois result. `finish` ends the lookup (stamps the server's last
    /// access and frees it); it runs after the reply was stored and before
    /// the follow-ups are queued. A failed lookup is recorded on its row with
    /// `failure`, the reason the worker gave.
    void OnWhoisResult(int code, const QString& domain, const QString& server, const QString& reply,
                       bool finder, const std::function<void()>& finish,
                       const QString& failure = QString());
    /// A finished HTTP request, its tag split at "::::"; `body` is the
    /// reason when it failed. Always true.
    bool OnHttpGetDone(const QString& key1, const QString& key2, const QString& body,
                       const QString& headers, bool ok);
    bool OnDnsResult(const QString& domain, const QStringList& prefixes,
                     const QStringList& addresses, const QStringList& reverseNames);

    // Results of lookup kinds that nothing queues.
    /// `roundTrips` of the echoes; only the final report is stored.
    void OnPingResult(const QString& domain, const QList<int>& roundTrips, bool final);
    void OnIpResult(const QString& host, const QString& address);
    void OnMxResult(const QString& domain, const QString& exchangers, const QString& addresses);
    void OnTtlResult(const QString& domain, int ttl);
    void OnZoneResult(const QString& domain, const QString& zoneText);
    void OnZoneNsResult(const QString& domain, int code, const QStringList& nameServers);
    void OnTrademarkLogin(const QString& body);

private:
    void importDomainList(const QString& page, const QString& tagRest, const QString& body,
                          const QString& headers);
    void storeRegistrarWhois(const QString& domain, const QString& registrar, const QString& body);
    void showNews(const QString& body);
    /// A failure the user has to hear of: a warning message.
    static void showFailure(const QString& text);

    LookupResultFrame& m_frame;
    WhoisTextReader& m_servers;
};
