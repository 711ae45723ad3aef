#pragma once

#include "platform/OleDateTime.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

/// The registration values read out of one whois or RDAP reply for its row.
/// A date is present only when one was found and parsed; texts are empty
/// when nothing was found.
struct WhoisRowValues
{
    /// The text is a failed lookup or a refusal (see
    /// `WhoisTextReader::isFailedLookupText`); nothing else is read then.
    bool failedLookup = false;
    /// Registry replies only: "Available", "NA", "NA [Resolves]" or "Setup
    /// Error"; absent when the reply cannot decide it (a refusal).
    std::optional<QString> availability;
    std::optional<OleDateTime> expiry;
    std::optional<OleDateTime> created;
    std::optional<OleDateTime> updated;
    std::optional<OleDateTime> deleted;
    /// The creation date read again after the other dates (a registry reply).
    std::optional<OleDateTime> registryCreated;
    QString registrar;
    /// Statuses joined by ",".
    QString status;
    QString owner;
    QString organization;
    QString country;
    QString adminEmail;
    QString techEmail;
    QString billingEmail;
    QString registrantEmail;
    QString id;
    QString adminPhone;
    QString address;
    QStringList nameServers;
};

/// The values two replies of one domain are compared by. Dates that are
/// missing or do not parse are invalid.
struct WhoisChangeValues
{
    OleDateTime expiry = OleDateTime::invalid();
    OleDateTime created = OleDateTime::invalid();
    OleDateTime updated = OleDateTime::invalid();
    QString registrar;
    QString status;
    QString owner;
    QString adminEmail;
    QString registrantEmail;
    /// Sorted without regard to case, each followed by ",".
    QString nameServers;
};

/// What the domain table needs of the whois parser: which server's settings
/// read a reply, and the values read with them. The lookup library
/// implements it over the whois profile; tests may script it.
class WhoisTextReader
{
public:
    virtual ~WhoisTextReader() = default;

    /// The registry whois server or RDAP base address of the domain's TLD.
    virtual QString registryServer(const QString& domain) = 0;
    /// The registrar whois server a registry reply refers to; "" when none.
    virtual QString registrarServer(const QString& registryText, const QString& registryServer) = 0;
    /// The text cut by the server's cleanup markers.
    virtual QString cleanText(const QString& text, const QString& server) = 0;
    /// The row values of a reply read with the server's settings. A server
    /// may learn its day/month order from a date read here. The text is
    /// judged a failed lookup first, in the same call.
    virtual WhoisRowValues readRowValues(const QString& text, const QString& server,
                                         bool registryReply, bool withNameServers) = 0;
    /// The compared values of a reply; nothing is written to the settings.
    virtual WhoisChangeValues readChangeValues(const QString& text, const QString& server) = 0;
    /// `readRowValues(text, server, ...)` for a reply that the domain's row
    /// is about to store as its text of `kind`: `raw`, cut to `text` for
    /// `changeServer`. A reader may read in the same pass what
    /// `readChangeValues(text, changeServer)` gives and keep it with `raw`,
    /// for `previousChangeValues` at the next store of that kind. When
    /// `rawValues` is given, it may also fill it with what
    /// `readChangeValues(raw, changeServer)` gives after this reading.
    virtual WhoisRowValues readStoredReply(const QString& domain, int kind, const QString& raw,
                                           const QString& text, const QString& server,
                                           const QString& changeServer, bool registryReply,
                                           bool withNameServers,
                                           std::optional<WhoisChangeValues>* rawValues)
    {
        Q_UNUSED(domain);
        Q_UNUSED(kind);
        Q_UNUSED(raw);
        Q_UNUSED(changeServer);
        Q_UNUSED(rawValues);
        return readRowValues(text, server, registryReply, withNameServers);
    }
    /// The compared values of the domain's stored text of `kind`, `raw`:
    /// `readChangeValues(cleanText(raw, server), server)`; absent when the
    /// cut text is empty or a failed lookup.
    virtual std::optional<WhoisChangeValues>
    previousChangeValues(const QString& domain, int kind, const QString& raw, const QString& server)
    {
        Q_UNUSED(domain);
        Q_UNUSED(kind);
        const QString text = cleanText(raw, server);
        if (text.isEmpty() || isFailedLookupText(text))
            return std::nullopt;
        return readChangeValues(text, server);
    }
    /// True for the texts stored for a failed lookup (empty, "Lookup Failed",
    /// the unknown-server explanation), which say nothing about the domain.
    virtual bool isFailedLookupText(QStringView text) const = 0;
    /// Lets go of whatever was kept of stored replies: the project whose
    /// rows held them is gone.
    virtual void forgetStoredReplies() {}
};
