#pragma once

#include <QString>

#include <atomic>

/// The process's means of sending ICMP echo requests (RFC 792): an
/// unprivileged ICMP datagram socket where the system allows one to this
/// user (net.ipv4.ping_group_range), else a raw socket (root or
/// CAP_NET_RAW), else none.
struct IcmpFunctions
{
    /// Opens an ICMP socket of the given type (SOCK_DGRAM or SOCK_RAW);
    /// -1 with errno set when refused. Tests put a refusing one here.
    using SocketOpener = int (*)(int socketType);

    SocketOpener open = nullptr;
    int socketType = 0; ///< 0 when no ICMP socket may be opened
    QString failure;    ///< why not, when none may

    bool isEmpty() const { return socketType == 0 || !open; }
};

/// What came back for one echo request.
struct IcmpEchoReply
{
    QString address; ///< the replying address, dotted
    int status = 0;  ///< 0 for an echo reply, else an errno value
    int roundTripMs = 0;
};

/// Fills the table with the first kind of ICMP socket that `opener` (the
/// system's when null) allows, or empties it and says why. True when
/// filled.
bool LoadIcmpFunctions(IcmpFunctions& table, IcmpFunctions::SocketOpener opener = nullptr);

/// Sends one echo request with 32 data bytes of 'E' and the given IP time
/// to live to `address` (dotted, else resolved through the system) and
/// waits up to `timeoutMs` for its reply. True when the reply came and
/// echoed the data unchanged; otherwise `reply.status` says why (ENOSYS for
/// an empty table, EHOSTUNREACH for no address, ETIMEDOUT, EPROTO for
/// altered data, ECANCELED).
bool SendIcmpEcho(const QString& address, const IcmpFunctions& table, IcmpEchoReply& reply,
                  quint8 ttl, int timeoutMs = 5000, const std::atomic<bool>* cancel = nullptr);
