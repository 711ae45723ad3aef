#include "lookup/BuiltInTokenList.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

// clang-format off
// "Expiry Date Token"
constexpr const char16_t* kList412[] = {
    u"Record will be expiring on date",
    u"domain_datebilleduntil",
    u"domain_date billed until",
    u"registration-expiration",
    u"Record expires on date",
    u"Record will expire on",
    u"Record expiring date",
    u"Domain expiring date",
    u"domain:Expiration",
    u"Record expired on",
    u"Record expires on",
    u"Record expiring on",
    u"Registrar Registration Expiration Date",
    u"Registry Expiry Date",
    u"Expiration Date",
    u"Expiration date",
    u"expiration date",
    u"Renewal-Date",
    u"Renewal date:{lf}",
    u"Renewal Date",
    u"Renewal date",
    u"Expiry Date",
    u"Expiry date",
    u"Expire Date",
    u"Expires on",
    u"Expires On",
    u"Expires:",
    u"expires",
    u"Expires",
    u"Registered through",
    u"{lf}expire:",
    u"registration-expiration-date:",
    u"{lf}renewal:",
    u"[Record Expired]",
    u"paid-till:",
    u"{lf}expire-date:",
    u"Data de expiração / Expiration Date (dd/mm/yyyy):",
    u"{lf}Expiration Time:",
};

// "Created Date Token"
constexpr const char16_t* kList413[] = {
    u"Domain Registration Date",
    u"Domain record activated",
    u"Record created date on",
    u"Start of registration",
    u"Start of Registration",
    u"start of registration",
    u"Date first registered",
    u"Date of last registration",
    u"domain_dateregistered",
    u"domain:Registration",
    u"Record created date",
    u"Record create date",
    u"Domain created on",
    u"Record Created on",
    u"Record created",
    u"Date-Approved",
    u"Registered on",
    u"Creation Date",
    u"Creation date",
    u"creation date",
    u"Created On",
    u"Created on",
    u"Entry created:{lf}",
    u"{lf}created:",
    u"{lf}Created:",
    u"{lf}Registered:",
    u"{lf}Registered Date",
    u"Date registered",
    u"Domain Create Date:",
    u"Domain Name Commencement Date:",
    u"Approval date:",
    u"Approval Date:",
    u"[Record Created]",
    u"Registration Date:",
    u"Data de registo / Creation Date (dd/mm/yyyy):",
    u"{lf}Registration Time:",
};

// "Updated Date Token"
constexpr const char16_t* kList414[] = {
    u"Domain Last Updated Date",
    u"domain_datelastmodified",
    u"Record last updated on",
    u"Domain last updated on",
    u"Record updated date on",
    u"Date of last modification",
    u"Record Last Updated",
    u"Record last updated",
    u"Last Updated On",
    u"Last Modified",
    u"Date-Modified",
    u"Last updated:",
    u"Last Updated:",
    u"Last updated",
    u"last-update:",
    u"Updated Date",
    u"Last Updated",
    u"Last Update:",
    u"Entry updated:{lf}",
    u"{lf}Updated On:",
    u"{lf}changed",
    u"{lf}last-updated:",
};

// "Deletion Date Token"
constexpr const char16_t* kList441[] = {
    u"Record will be deleted on date",
    u"Delete date",
    u"Deletion Date",
    u"Deletion date",
    u"registration-deletion",
    u"Record deletes on date",
};

// "Name Server Token"
constexpr const char16_t* kList415[] = {
    u"Domain servers in listed order",
    u"Name servers listed in order",
    u"Name Servers Listed In Order",
    u"NS1-Hostname",
    u"NS2-Hostname",
    u"NS3-Hostname",
    u"NS4-Hostname",
    u"NS1-HostName",
    u"NS2-HostName",
    u"NS3-HostName",
    u"NS4-HostName",
    u"ns_name_01",
    u"ns_name_02",
    u"ns_name_03",
    u"ns_name_04",
    u"Domain name servers",
    u"Domain nameservers",
    u"Domain Nameservers",
    u"Domain Name Servers",
    u"Name Servers:",
    u"Name servers:",
    u"Name servers-",
    u"Name Servers-",
    u"Name servers",
    u"Name Servers",
    u"Name Server:",
    u"Name Server-",
    u"Name Server",
    u"Name server",
    u"name server",
    u"nserver:",
    u"Nserver:",
    u"Nameservers:",
    u"Name Servers Information:",
    u"Name Servers Information:{lf}",
    u"Servers:{lf}",
    u"{lf}   DNS:",
    u"{lf}Nameserver:",
};

// "Status Token"
constexpr const char16_t* kList416[] = {
    u"{lf}   Status:",
    u"{lf}status:",
    u"{lf}Status:",
    u"{lf}Record Status:",
    u"{lf}record status:",
    u"{lf}Record status:",
    u"{lf}Domain Status:",
    u"Registration Status:",
    u"Registration status:",
    u"Domain statuses:",
    u"{lf}[Status]",
    u"{lf}Domain status:",
    u"{lf}[Domain Status]",
    u"{lf}[Domain status]",
    u"{lf} status:",
    u"{lf} Status:",
    u"DomainStatus:",
    u"Domain Status:",
    u"Estado / Status:",
};

// "Domain ID Token"
constexpr const char16_t* kList417[] = {
    u"Domain ID:",
    u"Record ID:",
    u"Domain ROID:",
};

// "Registrar Token"
constexpr const char16_t* kList418[] = {
    u"Registrar:{lf}   Name:",
    u"{lf}registrar name:",
    u"{lf}Registrar Name:",
    u"{lf}sponsoring registrar:",
    u"{lf}Sponsoring registrar:",
    u"{lf}Sponsoring Registrar:",
    u"{lf}registrar:",
    u"{lf}Registrar:",
    u"{lf}   registrar:",
    u"{lf}   Registrar:",
    u"{lf}      Registrar:",
    u"{lf}registrar_name:",
    u"{lf}source:",
    u"Registrant's Agent:",
    u"Registrant's agent:",
    u"{lf}domain:Sponsor:",
    u"Record maintained by",
    u"record maintained by",
    u"Registrar of Record:",
    u"{lf}  Registrar:",
    u"Registrar:",
    u"Registered By:{lf}",
};

// "Owner Token"
constexpr const char16_t* kList419[] = {
    u"Domain Owner:{lf}",
    u"registrant_contact_name",
    u"Registrant Contact Name",
    u"Registrant Name",
    u"Registrant Contact",
    u"Registrant Info:{lf}",
    u"Registrant Info-{lf}",
    u"Registrant:{lf}",
    u"Registrant-{lf}",
    u"Registrant:",
    u"Registrant-",
    u"Registrant{lf}",
    u"Registrant",
    u"{lf}owner",
    u"{lf}Organization",
    u"{lf}organization",
};

// "Admin Email Token"
constexpr const char16_t* kList420[] = {
    u"Administrative, Technical & Billing Contact",
    u"Administrative, Technical Contact",
    u"Administrative, Technical, Billing Contact",
    u"Administrative Contact Email",
    u"Administrative Contact",
    u"Administrative contact",
    u"administrative contact",
    u"[admin-c]",
    u"admin-c",
    u"Admin Email",
    u"Admin-Mailbox",
    u"admin_contact_email",
    u"{lf}Administrative",
    u"Admin E-mail:",
};

// "Billing Email Token"
constexpr const char16_t* kList421[] = {
    u"Administrative, Technical & Billing Contact",
    u"Administrative, Billing Contact",
    u"Administrative, Technical, Billing Contact",
    u"Technical, Billing Contact",
    u"Billing Contact Email",
    u"billing_contact_email",
    u"Billing Contact",
    u"Billing contact",
    u"Billing contact",
    u"[billing-c]",
    u"billing-c",
    u"Billing Email",
    u"billing-Mailbox",
    u"billing_contact_email",
    u"{lf}Billing",
};

// "Tech Email Token"
constexpr const char16_t* kList422[] = {
    u"Administrative, Technical & Billing Contact",
    u"Administrative, Technical Contact",
    u"Administrative, Technical, Billing Contact",
    u"Technical Contact Email",
    u"technical_contact_email",
    u"Technical Contact",
    u"Technical contact",
    u"Technical contact",
    u"[tech-c]",
    u"tech-c",
    u"Tech Email",
    u"Tech-Mailbox",
    u"tech_contact_email",
    u"{lf}Technical",
    u"Tech E-mail:",
};

// "Registrant Email Token"
constexpr const char16_t* kList440[] = {
    u"Registrant Contact Email",
    u"Registrant Contact",
    u"Registrant contact",
    u"Registrant contact",
    u"Registrant Email",
    u"Registrant email",
    u"registrant email",
    u"Registrant-Mailbox",
    u"registrant_contact_email",
    u"Registrant E-mail:",
    u"Registrant Contact Details:",
    u"{lf}Registrant",
};

// "Organization Token"
constexpr const char16_t* kList425[] = {
    u"Registrant Organization:",
    u"Organization:",
};

// "Country Token"
constexpr const char16_t* kList426[] = {
    u"Registrant Country:",
    u"Registrant Country/Economy:",
};

// "Registrant Address Token"
constexpr const char16_t* kList432[] = {
    u"#ML#registrant-street1:#registrant-street2:#registrant-pcode:#registrant-state:#registrant-city:#registrant-ccode:#",
    u"#ML#Registrant Address:#Registrant Address2:#Registrant Address3:#Registrant City:#Registrant State/Province:#Registrant Country/Economy:#Registrant Postal Code:#",
    u"#ML#Registrant Address1:#Registrant City:#Registrant State/Province:#Registrant Postal Code:#Registrant Country:#",
    u"#ML#Registrant Street1:#Registrant Street2:#Registrant Street3:#Registrant City:#Registrant State/Province:#Registrant Postal Code:#Registrant Country:#",
    u"nic-hdl:@@#ML#contact:#address:#country:#",
    u"#ML#Organisation Address.#",
    u"Registrant@@Address:",
    u"Registrant:",
    u"Registrant Contact:",
    u"#ML#Registrant Street:#Registrant City:#Registrant State:#Registrant PostalCode:#Registrant Country:#",
};

// "Admin Phone Token"
constexpr const char16_t* kList433[] = {
    u"Administrative Phone:",
    u"Admin Phone:",
    u"admin_contact_phone:",
    u"Administrative Contact Phone Number:",
    u"{lf}Tel.",
    u"{lf}Phone",
    u"{lf}    Tel.",
    u"admin-c-phone:",
    u"admin-contact-phone:",
    u"admin contact phone:",
    u"Admin Contact Phone:",
    u"Admin Contact Phone Number:",
    u"Admin Phone.",
    u"Admin Telephone",
    u"Admin Phone No",
    u"Admin Phone Number",
    u"Administrative Phone Number",
    u"Administrative Phone No",
    u"Admin Tel:",
    u"Administrative Tel:",
    u"Admin Tel.",
    u"Administrative Tel.",
    u"Phone:",
    u"Tel:",
    u"TEL:",
    u"PHONE:",
    u"phone:",
};
// clang-format on

struct ListEntry
{
    int number;
    std::span<const char16_t* const> lines;
};

constexpr std::array kLists{
    ListEntry{412, kList412}, ListEntry{413, kList413}, ListEntry{414, kList414},
    ListEntry{441, kList441}, ListEntry{415, kList415}, ListEntry{416, kList416},
    ListEntry{417, kList417}, ListEntry{418, kList418}, ListEntry{419, kList419},
    ListEntry{420, kList420}, ListEntry{421, kList421}, ListEntry{422, kList422},
    ListEntry{440, kList440}, ListEntry{425, kList425}, ListEntry{426, kList426},
    ListEntry{432, kList432}, ListEntry{433, kList433},
};

} // namespace

std::span<const char16_t* const> BuiltInTokenList::lines(int number)
{
    for (const ListEntry& entry : kLists)
        if (entry.number == number)
            return entry.lines;
    return {};
}

QString BuiltInTokenList::text(int number)
{
    QStringList parts;
    for (const char16_t* line : lines(number))
        parts.append(QString::fromUtf16(line));
    return parts.join(QLatin1String("\r\n"));
}
