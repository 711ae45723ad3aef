/*
 * Holds the fixed data of the column views: menu ids with view names, the starting columns of the
 * loadable views, and the catalogue of columns to add. The name links the tables: a command id
 * gives a name, and the name gives a row in the view table. Everything is constant and is turned
 * into QString only when asked for.
 */
#include "views/domainlist/DomainViewTable.h"

#include <utility>

namespace {

// Five of these names, such as "Website Data" and "Domain MX Records", have no row in
// DomainViewTable, so FindDomainView gives -1 for them. For the other seven the spelling must
// agree in both tables, apart from case.
constexpr std::array<std::pair<int, const char16_t*>, 12> kDomainViewTableViewCommands{{
    {32800, u"Important Dates"},
    {32801, u"Domain Contacts"},
    {32802, u"Domain Registrar & Status"},
    {32803, u"Name Server Data"},
    {32804, u"Website Data"},
    {32805, u"Home Page Redirects"},
    {32806, u"Web Visibility"},
    {32807, u"Custom View - A"},
    {32808, u"Custom View - B"},
    {32809, u"Custom View - C"},
    {32941, u"DNS Related Data"},
    {32942, u"Domain MX Records"},
}};

// The second "Write Protect" item is kept exactly as it always was written.
constexpr std::array<const char16_t*, 41> kCatalogue{
    u"Registry Expiry:w110",
    u"Registrar Expiry:w110",
    u"Created On:w90",
    u"Last Update:w90",
    u"LookedUp:w130",
    u"Registrar:w110",
    u"API Profile:w90",
    u"Status:w90",
    u"Availability:w90",
    u"ID:w50",
    u"IP:w90",
    u"NS1:w90",
    u"NS2:w90",
    u"NS3:w90",
    u"NS4:w90",
    u"NS5:w90",
    u"NS6:w90",
    u"NS7:w90",
    u"NS8:w90",
    u"TLD:w90",
    u"Default Subdomain:w90",
    u"Admin Email:w90",
    u"Registrant Email:w90",
    u"Tech Email:w110",
    u"Billing Email:w110",
    u"Owner:w110",
    u"Organization:w110",
    u"Notes-A:w110",
    u"Notes-B:w110",
    u"Notes-C:w110",
    u"Notes-D:w110",
    u"SID:w90",
    u"Write Protect:w90",
    u"Whois Server:w110",
    u"IP Checked At:w130",
    u"Write Protect:w:50",
    u"Edited:w50",
    u"Manual Edited At:w130",
    u"Registry Created:w110",
    u"Deletion Date:w110",
    u"WWW IP:w110",
};

} // namespace

const std::array<DomainViewDefinition, 7>& DomainViewTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Neighbouring literals are joined into one string, so a part that continues on the
    // next line must end with its comma, or two columns would run together as one item.
    static const std::array<DomainViewDefinition, 7> table{{
        {u"Important Dates", u"#:w70f,Domain:w200,Registry Expiry:w110,Registrar Expiry:w110,"
                             u"Created On:w90,Last Update:w90,IP:w110,LookedUp:w150"},
        {u"Domain Registrar & Status",
         u"#:w70f,Domain:w200,Registrar:w150,Status:w100,ID:w100,LookedUp:w130"},
        {u"Name Server Data", u"#:w70f,Domain:w110,IP:w110,NS1:w150,NS2:w150,NS3:w150,NS4:w150,"
                              u"IP Checked At:w130"},
        {u"Domain Contacts", u"#:w70f,Domain:w110,Admin Email:w120,Tech Email:w120,"
                             u"Registrant Email:w120,LookedUp:w130"},
        {u"Custom View - A", u"#:w70f,Domain:w200,Owner:w120,Registry Expiry:w120,LookedUp:w130"},
        {u"Custom View - B", u"#:w70f,Domain:w200,Registrar:w120,Admin Email:w120,LookedUp:w130"},
        {u"Custom View - C",
         u"#:w70f,Domain:w200,Notes-A:w120,Notes-B:w120,Notes-C:w120,Notes-D:w120"},
    }};
    return table;
}

// The result is an index into the table, so callers have to rule out -1 before using it.
int FindDomainView(const QString& name)
{
    const auto& table = DomainViewTable();
    for (size_t i = 0; i < table.size(); ++i)
        if (name.compare(QString::fromUtf16(table[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString GetDomainViewName(int commandId)
{
    for (const auto& [id, name] : kDomainViewTableViewCommands)
        if (id == commandId)
            return QString::fromUtf16(name);
    return QString();
}

// A comma follows the last item too, so splitting the result at commas gives an empty item at the
// end.
QString GetDomainColumnCatalogSpec()
{
    QString spec;
    for (const char16_t* item : kCatalogue)
        spec += QString::fromUtf16(item) + QLatin1Char(',');
    return spec;
}
