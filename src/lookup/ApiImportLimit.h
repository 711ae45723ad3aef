#pragma once

/// "Maximum Domains Per API Import": the most names one registrar import
/// takes (default 2000, never below 0). The settings dialog keeps it with
/// the whois settings; older profiles have it under "Settings". Any thread.
int MaximumDomainsPerApiImport();

/// What a registrar list result carries in place of reply headers when a
/// page cap ended the list before the import's limit did: the account
/// holds more, yet the list is shorter than the limit.
inline constexpr char16_t kApiListPageCapHeader[] = u"X-Kestrava-List-Cut: page cap";
