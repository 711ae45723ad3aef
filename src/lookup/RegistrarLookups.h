#pragma once

#include <QString>

/// The registrar API requests that queue entries lead to. The main frame
/// implements it with the registrar clients; tests use a double.
class RegistrarLookups
{
public:
    virtual ~RegistrarLookups() = default;
    /// The registrar's credentials (or the web client) are set up.
    virtual bool IsRegistrarConfigured(const QString& registrar) const = 0;
    /// False when the registrar is at its connection limit (the entry
    /// waits); true when started, or when the registrar is not configured
    /// (the entry is dropped).
    virtual bool RequestRegistrarWhois(const QString& domain, const QString& registrar) = 0;
    virtual bool RequestRegistrarDomainList(const QString& registrar, const QString& group) = 0;
};
