#pragma once

#include <QString>

#include <vector>

/// A contact record fetched from a registrar: its id and the whole reply.
struct CAPIContactInfo
{
    QString contactId;
    QString reply;
};

/// The contacts fetched while one domain's text is built, so a contact that
/// serves several roles is fetched once.
class ApiContactCache final
{
public:
    /// The reply cached under the id (compared ignoring case); null when
    /// there is none.
    const QString* find(const QString& contactId) const;
    void add(const QString& contactId, const QString& reply);

private:
    std::vector<CAPIContactInfo> m_entries;
};
