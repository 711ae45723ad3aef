#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

struct in_addr;

/// The public resolver a DNS check falls back on when neither the user nor
/// the system names a DNS server.
inline constexpr char16_t kDnsCheckDefaultResolver[] = u"1.1.1.1";

/// How the own UDP client reaches its server. Only tests change the port;
/// the cancel flag lets a worker stop waiting at shut-down.
struct DnsQueryOptions
{
    quint16 port = 53;
    int timeoutMs = 8000;
    const std::atomic<bool>* cancel = nullptr;
};

/// The system's IPv4 name servers (from the resolver configuration); the
/// list is emptied first. Returns the number found.
int GetSystemNameServers(QStringList& list);

/// True for a text of 5 to 15 characters, only digits and ".", with exactly
/// three "." (the numbers are not range-checked).
bool IsIpv4Text(const QString& text);

/// Resolves a host name to its first IPv4 address through the system, or
/// reads a dotted address; `address` is set only on success.
bool ResolveWithSystem(const QString& name, QString& address);

/// The IPv4 address of a socket's peer: a plain dotted address is used as it
/// is, only a name goes through the system's resolver.
bool ResolvePeerIpv4(const QString& host, in_addr& out);

/// The host name the system gives for an IPv4 address; false when none.
bool ReverseLookupIpv4(const QString& address, QString& hostName);

/// The first IPv4 address of `name`, through the system when `server` is
/// empty, otherwise through that DNS server; "-" when it does not resolve.
QString ResolveIpv4(const QString& name, const QString& server,
                    const DnsQueryOptions& options = {});

/// Sends one A query for `name` over UDP and appends the addresses of the
/// answer and the NS names of the authority section. Returns 0 when a
/// matching reply came, otherwise an errno value (ETIMEDOUT when none came,
/// EINVAL for a name that cannot be queried, ECANCELED when cancelled).
int QueryDnsServer(const QString& name, const QString& server, QStringList& addresses,
                   QStringList& nameServers, const DnsQueryOptions& options = {});

/// Appends the NS host names of `domain` as the system resolver (libresolv)
/// returns them; a failed query appends nothing. With `server` set, that
/// IPv4 server and the options' port are asked instead of the system's.
/// Returns the list's count.
int ListNameServers(const QString& domain, QStringList& list, const QString& server = QString(),
                    const DnsQueryOptions& options = {});

/// The form of a name that goes on the wire: IDN-encoded when any label
/// needs it, otherwise lower-cased (A to Z only).
QString DnsQueryName(const QString& name);
