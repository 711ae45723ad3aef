#pragma once

#include <QString>
#include <QStringList>

/// What the domain finder needs of the whois reply parsing to store a lookup
/// result. The parsing lives in the lookup layer, above this one, which
/// implements this interface; tests give a fixed one.
class FinderReplyReader
{
public:
    virtual ~FinderReplyReader() = default;
    /// The server's search token; empty when the server is not set up.
    virtual QString searchToken(const QString& server) const = 0;
    /// Whether the reply shows the domain as registered.
    virtual bool isRegistered(const QString& domain, const QString& reply,
                              const QString& server) const = 0;
    /// The name servers the reply names, in reply order.
    virtual QStringList nameServers(const QString& reply, const QString& server) const = 0;
    /// The value of the field whose labels the server setting `tokenKey` holds
    /// ("Registrar Token", "Expiry Date Token", ...).
    virtual QString extractField(const QString& reply, const QString& server,
                                 const QString& tokenKey) const = 0;
    /// The server's day/month order hint for dates.
    virtual QString dateOrder(const QString& server) const = 0;
    /// The reply after the server's cleanup tokens.
    virtual QString cleanReply(const QString& server, const QString& reply) const = 0;
};
