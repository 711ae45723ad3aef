#pragma once

#include "lookup/DnsRecords.h"

#include <QString>

#include <atomic>
#include <vector>

/// A zone transfer (AXFR, RFC 5936) over TCP from one server: the query,
/// then length-prefixed messages (RFC 1035 4.2.2) until the zone's closing
/// SOA record. The reply is outside input, so its size, its record count
/// and the whole exchange's time are capped.
class ZoneTransfer final
{
public:
    static constexpr qsizetype kMaxReplyBytes = 8 * 1024 * 1024;
    static constexpr int kMaxRecords = 100000;
    static constexpr int kDefaultTimeoutMs = 30000;

    /// `serverAddress` is a dotted IPv4 address.
    ZoneTransfer(QString serverAddress, quint16 port = 53);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setCancelFlag(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    /// Transfers `zone`; true with every record in the order sent (both SOA
    /// records included), else false with `errorText` set and `records` as
    /// far as they were read.
    bool run(const QString& zone, std::vector<DnsRecord>& records, QString& errorText);

private:
    QString m_server;
    quint16 m_port;
    int m_timeoutMs = kDefaultTimeoutMs;
    const std::atomic<bool>* m_cancel = nullptr;
};

/// The text for a DNS response code, as the system words it.
QString DnsResponseCodeText(int code);
