#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

class ProfileStore;

/// The per-TLD RDAP base addresses, section "RDAP" of the company key: one
/// value per TLD in its ASCII form, and "Count", which stays 0 until the
/// built-in table has been written once.
///
/// Lookups are kept in memory until anything is written through the store.
/// Only https addresses are handed out: RDAP is never queried in the clear,
/// so a TLD whose stored address is not https falls back to whois.
class RdapServerTable final
{
public:
    explicit RdapServerTable(std::shared_ptr<ProfileStore> store);

    /// The RDAP address of the TLD of `name` (the text after its last dot);
    /// empty when the name has no dot or the TLD has no usable address.
    QString GetRdapServer(const QString& name) const;
    /// The RDAP address of one TLD, given in any form.
    QString rdapServerForTld(const QString& tld) const;
    /// Stores `address` under the ASCII form of `tld`.
    void SetRdapServer(const QString& tld, const QString& address);
    /// Writes the built-in table once: nothing when "Count" is set already;
    /// values the user set are kept.
    void SeedRdapServerTable();

    /// The form of a TLD used as value name: lower case, "xn--" form for a
    /// label that is not ASCII.
    static QString asciiTld(const QString& tld);

private:
    std::shared_ptr<ProfileStore> m_store;
    mutable QMutex m_mutex;
    mutable quint64 m_generation = 0;
    mutable QHash<QString, QString> m_known;
};
