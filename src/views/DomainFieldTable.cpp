/*
 * Holds one fixed table of domain fields and serves it as a span of rows, as a flat string list
 * and as a type lookup by name. The list and the lookup both read the span, so a changed row
 * reaches them too. The table and the list are built on first use and live until the program ends,
 * which keeps the returned span and reference valid.
 */
#include "views/DomainFieldTable.h"

#include <array>

namespace {

DomainField row(const char* name, const char* type, const char* size)
{
    return {QString::fromLatin1(name), QString::fromLatin1(type), QString::fromLatin1(size)};
}

} // namespace

std::span<const DomainField> DomainFieldTable()
{
    // A row belongs to the last category above it, so its position matters. The array size must
    // match the rows: too many do not compile, while too few leave blank rows at the end.
    static const std::array<DomainField, 51> table = {{
        row("Domain Records", "CATEGORY", ""),
        row("SID", "number", ""),
        row("Domain", "text", "68"),
        row("tld", "text", "68"),
        row("Domain Dates", "CATEGORY", "EDIT"),
        row("Registry Expiry", "date", "8"),
        row("Registrar Expiry", "date", "8"),
        row("Created On", "date", "8"),
        row("Last Update", "date", "8"),
        row("Registry Created", "date", "8"),
        row("Deletion Date", "date", "8"),
        row("Registrar Information", "CATEGORY", "EDIT"),
        row("Registrar", "text", "64"),
        row("Status", "text", "120"),
        row("Availability", "text", "64"),
        row("ID", "text", "64"),
        row("Whois Server", "text", "64"),
        row("API Profile", "text", "120"),
        row("Network Related", "CATEGORY", "EDIT"),
        row("IP", "text", "64"),
        row("NS1", "text", "64"),
        row("NS2", "text", "64"),
        row("NS3", "text", "64"),
        row("NS4", "text", "64"),
        row("NS5", "text", "64"),
        row("NS6", "text", "64"),
        row("NS7", "text", "64"),
        row("NS8", "text", "64"),
        row("Default Subdomain", "text", "64"),
        row("WWW IP", "text", "64"),
        row("Registrant Data", "CATEGORY", "EDIT"),
        row("Admin Email", "text", "120"),
        row("Tech Email", "text", "120"),
        row("Billing Email", "text", "120"),
        row("Owner", "text", "64"),
        row("Organization", "text", "120"),
        row("Address", "text", "255"),
        row("Owner Country", "text", "64"),
        row("Registrant Email", "text", "120"),
        row("Extra Columns", "CATEGORY", "EDIT"),
        row("Notes-A", "text", "255"),
        row("Notes-B", "text", "255"),
        row("Notes-C", "text", "255"),
        row("Notes-D", "text", "255"),
        row("Flags", "CATEGORY", "EDIT"),
        row("Write Protect", "bool", "1"),
        row("Edited", "bool", "1"),
        row("Last Lookup Time", "CATEGORY", ""),
        row("Lookedup", "date", "8"),
        row("IP Checked At", "date", "8"),
        row("Manual Edited At", "date", "8"),
    }};
    return table;
}

const QStringList& DomainFieldDefs()
{
    // Built once, on the first call. Row i starts at index 3 * i, so "Domain" (row 2) has its name
    // at 6, type at 7 and size at 8.
    static const QStringList defs = [] {
        QStringList all;
        for (const DomainField& field : DomainFieldTable())
            all << field.name << field.type << field.size;
        return all;
    }();
    return defs;
}

QString GetDomainFieldType(const QString& name)
{
    // The first match wins, so names must differ in more than case; "ns1" finds "NS1" and gives
    // "text".
    for (const DomainField& field : DomainFieldTable())
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field.type;
    return QString();
}
