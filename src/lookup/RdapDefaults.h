#pragma once

#include <span>

/// One row of the built-in RDAP table: a TLD in lower-case ASCII ("xn--"
/// form for internationalised TLDs) and its RDAP base address, ending in "/".
struct RdapServerDefault
{
    const char* tld;
    const char* url;
};

namespace RdapDefaults {

/// The built-in table, generated from the public RDAP bootstrap registry.
std::span<const RdapServerDefault> table();

} // namespace RdapDefaults
