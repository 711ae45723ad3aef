#pragma once

#include <QString>
#include <QStringList>

/// Names of the token settings of a whois server section: each names the
/// labels that precede one field of a reply.
namespace WhoisTokenKeys {
inline constexpr char16_t kExpiryDateToken[] = u"Expiry Date Token";
inline constexpr char16_t kCreatedDateToken[] = u"Created Date Token";
inline constexpr char16_t kUpdatedDateToken[] = u"Updated Date Token";
inline constexpr char16_t kDeletionDateToken[] = u"Deletion Date Token";
inline constexpr char16_t kNameServerToken[] = u"Name Server Token";
inline constexpr char16_t kStatusToken[] = u"Status Token";
inline constexpr char16_t kDomainIdToken[] = u"Domain ID Token";
inline constexpr char16_t kRegistrarToken[] = u"Registrar Token";
inline constexpr char16_t kOwnerToken[] = u"Owner Token";
inline constexpr char16_t kAdminEmailToken[] = u"Admin Email Token";
inline constexpr char16_t kBillingEmailToken[] = u"Billing Email Token";
inline constexpr char16_t kTechEmailToken[] = u"Tech Email Token";
inline constexpr char16_t kRegistrantEmailToken[] = u"Registrant Email Token";
inline constexpr char16_t kOrganizationToken[] = u"Organization Token";
inline constexpr char16_t kCountryToken[] = u"Country Token";
inline constexpr char16_t kRegistrantAddressToken[] = u"Registrant Address Token";
inline constexpr char16_t kAdminPhoneToken[] = u"Admin Phone Token";
} // namespace WhoisTokenKeys

/// Numbers of the built-in token lists, one per field.
namespace BuiltInTokenListNumber {
inline constexpr int kExpiryDate = 412;
inline constexpr int kCreatedDate = 413;
inline constexpr int kUpdatedDate = 414;
inline constexpr int kNameServer = 415;
inline constexpr int kStatus = 416;
inline constexpr int kDomainId = 417;
inline constexpr int kRegistrar = 418;
inline constexpr int kOwner = 419;
inline constexpr int kAdminEmail = 420;
inline constexpr int kBillingEmail = 421;
inline constexpr int kTechEmail = 422;
inline constexpr int kOrganization = 425;
inline constexpr int kCountry = 426;
inline constexpr int kRegistrantAddress = 432;
inline constexpr int kAdminPhone = 433;
inline constexpr int kRegistrantEmail = 440;
inline constexpr int kDeletionDate = 441;
} // namespace BuiltInTokenListNumber

/// The labels a field is found by when a whois server has no setting of its
/// own for it: what lets the parser read the common reply layouts without
/// any configuration. Each list is the program's text resource of its number
/// (Windows-1252 text, one label per line, read through LoadTextResource);
/// the order of the lines is the order they are tried in.
class BuiltInTokenList final
{
public:
    /// The list as one setting text, trimmed; empty for an unknown number.
    static QString text(int number);
    /// The labels of the list, in order; empty for an unknown number.
    static QStringList lines(int number);
};
