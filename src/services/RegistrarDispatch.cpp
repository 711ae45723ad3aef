/*
 * Puts two gates before a registrar request reaches RegistrarRequests: the connection limit first,
 * whose refusal gives false, then the configuration, whose refusal still gives true. The two
 * Request functions pass their arguments on to the matching Start function unchanged.
 */
#include "services/RegistrarDispatch.h"

#include "services/ApiConnectionLimit.h"
#include "services/RegistrarName.h"
#include "services/RegistrarRequests.h"

namespace {

/// The registrar's row when it is configured now; null otherwise.
const RegistrarInfo* configuredRow(const QString& registrar)
{
    return IsRegistrarConfigured(registrar) ? FindRegistrar(registrar) : nullptr;
}

} // namespace

bool StartRegistrarDomainList(const QString& registrar, const QString& marker)
{
    if (!IsUnderApiConnectionLimit(registrar))
        return false;
    // The number 0 travels in the request tag; the list worker reads it as "no own limit" and
    // takes the import's maximum plus one.
    if (const RegistrarInfo* row = configuredRow(registrar))
        RegistrarRequests::instance().startList(*row, marker, 0);
    return true;
}

bool StartRegistrarWhois(const QString& domain, const QString& registrar)
{
    if (!IsUnderApiConnectionLimit(registrar))
        return false;
    if (const RegistrarInfo* row = configuredRow(registrar))
        RegistrarRequests::instance().startWhois(*row, domain);
    return true;
}

bool RequestRegistrarDomainList(const QString& registrar, const QString& marker)
{
    return StartRegistrarDomainList(registrar, marker);
}

bool RequestRegistrarWhois(const QString& domain, const QString& registrar)
{
    return StartRegistrarWhois(domain, registrar);
}
