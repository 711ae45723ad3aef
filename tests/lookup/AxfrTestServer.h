#pragma once

#include "LoopbackTcpServer.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/// An in-process DNS server over TCP on 127.0.0.1 for zone transfers: it
/// reads one length-prefixed query per connection, records it and lets the
/// test answer.
class AxfrTestServer final
{
public:
    /// Answers one query on the connection; `send` writes one message with
    /// its length prefix. The connection closes when the answer returns.
    using Send = std::function<void(const QByteArray& message)>;
    using Answer = std::function<void(const QByteArray& query, const Send& send,
                                      const std::atomic<bool>& stop)>;

    explicit AxfrTestServer(Answer answer);
    ~AxfrTestServer();
    AxfrTestServer(const AxfrTestServer&) = delete;
    AxfrTestServer& operator=(const AxfrTestServer&) = delete;

    bool isListening() const { return m_server->isListening(); }
    quint16 port() const { return m_server->port(); }
    std::vector<QByteArray> queries() const;

private:
    void answer(int client, const std::atomic<bool>& stop);

    Answer m_answer;
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_queries;
    std::unique_ptr<LoopbackTcpServer> m_server; // last: it stops before the rest goes
};

/// Pieces of DNS messages for the tests (RFC 1035 4.1), names uncompressed.
namespace TestDnsWire {

QByteArray name(const char* dotted);
QByteArray record(const char* owner, quint16 type, const QByteArray& data, quint32 ttl = 3600);
QByteArray a(const char* address);
QByteArray soa(const char* primary, const char* admin, quint32 serial, quint32 refresh,
               quint32 retry, quint32 expire, quint32 minimum);
QByteArray mx(quint16 preference, const char* exchanger);
QByteArray txt(const QByteArray& text);
/// A response to `query` (its ID and question) with the answer records.
QByteArray response(const QByteArray& query, int responseCode,
                    const std::vector<QByteArray>& answers);

} // namespace TestDnsWire
