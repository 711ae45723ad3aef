/*
 * Serves a fixed, ordered table of CSV column headings with their field types, built on the first
 * call and kept until the program ends, so the returned span stays valid.
 */
#include "views/adding/CsvImportHeadings.h"

#include <array>

std::span<const CsvImportHeading> CsvImportHeadings()
{
    static const QString text = QStringLiteral("text");
    static const QString date = QStringLiteral("date");
    // Order carries meaning: kCsvHeadingsWithoutManualEdit counts from the front, so "Zone
    // Transfer Server" at index 7 is the last heading it covers. A heading that marks rows as
    // edited belongs behind it, and the array size has to grow with each addition.
    static const std::array<CsvImportHeading, 28> headings = {{
        {QStringLiteral("Domain"), text},
        {QStringLiteral("Notes-A"), text},
        {QStringLiteral("Notes-B"), text},
        {QStringLiteral("Notes-C"), text},
        {QStringLiteral("Notes-D"), text},
        {QStringLiteral("Home Page Token"), QString()},
        {QStringLiteral("Default Subdomain"), text},
        {QStringLiteral("Zone Transfer Server"), QString()},
        {QStringLiteral("Registrar"), text},
        {QStringLiteral("Status"), text},
        {QStringLiteral("ID"), text},
        {QStringLiteral("Admin Email"), text},
        {QStringLiteral("Billing Email"), text},
        {QStringLiteral("Tech Email"), text},
        {QStringLiteral("Owner"), text},
        {QStringLiteral("NS1"), text},
        {QStringLiteral("NS2"), text},
        {QStringLiteral("NS3"), text},
        {QStringLiteral("NS4"), text},
        {QStringLiteral("NS5"), text},
        {QStringLiteral("NS6"), text},
        {QStringLiteral("NS7"), text},
        {QStringLiteral("NS8"), text},
        {QStringLiteral("Registry Expiry"), date},
        {QStringLiteral("Registrar Expiry"), date},
        {QStringLiteral("Created On"), date},
        {QStringLiteral("Last Update"), date},
        {QStringLiteral("Registry Created"), date},
    }};
    return headings;
}
