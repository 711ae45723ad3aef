#pragma once

#include <QString>

#include <atomic>

/// What a whois query reports besides its reply, and how it is stopped.
struct WhoisQueryStatus
{
    /// Set by the caller: the query stops at its next step once it is true.
    const std::atomic<bool>* cancel = nullptr;
    /// The reply reached its size cap; the rest was not read.
    bool truncated = false;
    /// Why the query failed, in words for the user; empty when it did not.
    QString failure;
};

/// The one receive time-out the lookup workers use.
inline constexpr int kWhoisReceiveTimeoutMs = 18000;

/// One whois query of one server for one domain, on the calling thread.
///
/// The transport follows the server text: an "https://" address is asked
/// over RDAP and its JSON flattened into lines; a server with an "Http
/// Proxy" template of 8 or more characters is asked through that web
/// script; any other server over TCP on `port` (RFC 3912), port 443 through
/// the HTTP client with TLS, and a ";" list of hosts in rotation.
///
/// True when the server answered: a reply came and the server closed the
/// connection, or RDAP said 404. False, with an empty or partial reply and
/// the reason in `status`, when no connection was made, the query could
/// not be sent, nothing came, the reply was cut by a time-out or by the
/// size cap, the connection failed, an RDAP or web-script request failed,
/// or the domain or server holds characters that do not belong in a query.
bool QueryWhoisServer(const QString& domain, const QString& serverText, const QString& commandLine,
                      QString& reply, int port, int receiveTimeoutMs,
                      WhoisQueryStatus* status = nullptr);

/// The query line for `domain` from a "Command Line" template: "{D}" takes
/// the domain, "{d}" its first label, no marker appends the domain after a
/// space; always ended by CR LF.
QString BuildWhoisQuery(const QString& commandLine, const QString& domain);

/// The host of a ";" list of servers to ask next, taking turns across
/// calls (the turn is kept in "WS Rotate"); any other server text as is.
QString NextRotatedServer(const QString& serverText);

/// The reply bytes as text: UTF-8 when they are valid UTF-8, otherwise the
/// "ANSI" code page (Windows-1252), decoded once for the whole reply.
QString DecodeWhoisReply(const QByteArray& bytes);
