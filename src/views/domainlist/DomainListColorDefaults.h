#pragma once

/// The built-in colours of the domain list's special rows, as
/// "red,green,blue": the list draws them and the settings dialog offers them.
namespace DomainListColorDefaults {
inline constexpr char kExpiryHighlightBackground[] = "255,240,240";
inline constexpr char kAvailableRowBackground[] = "240,255,240";
} // namespace DomainListColorDefaults
