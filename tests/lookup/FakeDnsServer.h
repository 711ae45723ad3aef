#pragma once

#include <QByteArray>

#include <functional>
#include <thread>
#include <vector>

/// An in-process UDP peer on 127.0.0.1 that answers the first query it
/// receives with datagrams made by the test, each sent either from its own
/// port or from another one.
class FakeDnsServer final
{
public:
    struct Datagram
    {
        QByteArray bytes;
        bool fromOtherPort = false;
    };
    using Responder = std::function<std::vector<Datagram>(const QByteArray& query)>;

    explicit FakeDnsServer(Responder responder);
    ~FakeDnsServer();
    FakeDnsServer(const FakeDnsServer&) = delete;
    FakeDnsServer& operator=(const FakeDnsServer&) = delete;

    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    int m_otherFd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

/// Builds a reply to `query`: its header with the given flags and counts,
/// its question, then `records` as raw bytes.
QByteArray MakeDnsReply(const QByteArray& query, quint16 flags, quint16 answers,
                        quint16 authorities, const QByteArray& records);
/// One resource record: owner, type, class, TTL 60, data length and data.
/// `dataLength` < 0 takes the data's own length.
QByteArray MakeDnsRecord(const QByteArray& owner, quint16 type, quint16 klass,
                         const QByteArray& data, int dataLength = -1);
