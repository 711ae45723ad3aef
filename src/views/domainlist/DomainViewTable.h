#pragma once

#include <QString>

#include <array>

/// One column view of the domain list: its name (also the profile section
/// that keeps its "Columns") and the columns it starts with.
struct DomainViewDefinition
{
    const char16_t* name;
    const char16_t* defaultColumns;
};

/// The seven column views the domain list can load.
const std::array<DomainViewDefinition, 7>& DomainViewTable();

/// The view's row in DomainViewTable (name compared ignoring case); -1 when
/// it is none of them.
int FindDomainView(const QString& name);

/// The view named by a view command id; "" for any other id.
QString GetDomainViewName(int commandId);

/// Every column the user may add to a view, as a column spec.
QString GetDomainColumnCatalogSpec();

/// The view command ids of the menus.
namespace DomainViewCommand {
inline constexpr int ImportantDates = 32800;
inline constexpr int Contacts = 32801;
inline constexpr int RegistrarStatus = 32802;
inline constexpr int NameServers = 32803;
inline constexpr int CustomA = 32807;
inline constexpr int CustomB = 32808;
inline constexpr int CustomC = 32809;
} // namespace DomainViewCommand
