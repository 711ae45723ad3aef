#pragma once

/// "Maximum Domains Per API Import": the most names one registrar import
/// takes (default 2000, never below 0). The settings dialog keeps it with
/// the whois settings; older profiles have it under "Settings". Any thread.
int MaximumDomainsPerApiImport();
