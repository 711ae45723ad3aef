/*
 * Holds the fixed table of general settings and the helpers that interpret its text fields.
 * GenericSettingsTable hands out the rows in order, GenericSettingProfileName turns a row's
 * caption into a plain name, and ParseGenericNumberDefault splits the default of a number row. The
 * functions keep no changing state and can be called in any order.
 */
#include "views/settings/GenericSettingsTable.h"

#include "views/domainlist/DomainListColorDefaults.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

using namespace DomainListColorDefaults;

// Relies on the joining of adjacent string literals, so the argument must itself be a literal and
// not a variable. The result is a single constant string, which the constexpr table below
// requires.
#define API_PROFILE_NOTE(registrar)                                                               \
    "Registrar API Data for " registrar                                                           \
    ". The data is encrypted before saving to the registry, however, please be aware that "      \
    "anyone who has physical access to your computer may still be able to access these keys."

// std::to_array works out the number of rows, so a row can be added without changing a count.
// Position matters: a row moved past a CATEGORY row lands in another group. The caption matters
// too, since the profile name is derived from it, and rewording it changes that name. Defaults are
// text for all types: "0" or "1" for bool, three comma separated numbers for the literal colours.
// The number rows here give a value only, without limits. As the table is constexpr, the named
// colour defaults must be compile-time constants as well.
constexpr std::array kGenericSettingsTableSettings = std::to_array<GenericSetting>({
    {"Settings", "CATEGORY", "", "General application settings."},
    {"Disable Manual Edits", "bool", "0",
     "Do not allow the domain data to be edited in the Details / Edit tab."},
    {"Write Protect On Manual Edit", "bool", "1",
     "Write protect a domain row when its data is edited by hand, so that lookups do not "
     "overwrite the edit."},
    {"Allow CSV Data During Domain Import", "bool", "0",
     "Accept comma separated data after the domain name when importing domains."},
    {"Use DD-MM Format For Details Tab", "bool", "0",
     "Show the dates of the Details / Edit tab as day before month. Software restart is "
     "required for the changes to take effect."},
    {"Append Domain Name To Raw Whois Text", "bool", "0",
     "Show the domain name above the raw whois text."},
    {"Sort TLD-Wise on # click", "bool", "1",
     "Clicking the # column header sorts the domains by TLD."},
    {"Lock Column Sort", "text", "",
     "Lock the column sorting to ascending (asc) or descending (desc). Please type asc or desc "
     "or leave it blank if you want to alternate between ascending and descending"},
    {"Enable IDN Support", "bool", "1", "Accept and show internationalised domain names."},
    {"Custom Double Click URL", "text", "",
     "The address to open in the default browser when a domain is double-clicked. Any {D} in "
     "the address is replaced with the domain name."},
    {"Lookup Interval", "number", "1440",
     "Specify the time in minutes before any domain data is refreshed. Lookups will not occur "
     "if the existing data is not older than the number of minutes specified here. This value "
     "will be ignored if automatic lookups are enabled."},
    {"Prevent Hidden Data Panel", "bool", "1", "Keep the data panel from being hidden."},
    {"Do Secondary Whois Lookup", "bool", "1",
     "Also look up the registrar's whois server named in the registry's reply."},
    {"Lookup Queue Poll Frequency", "number", "8",
     "How often the lookup queue is looked at, in times per second."},
    {"HTTP Timeout", "number", "180",
     "Timeout interval in seconds for http queries. Any http lookup that takes more time will "
     "fail."},
    {"HTTP User Agent", "text", "",
     "The user agent sent with http queries; empty for the built-in one. Software restart is "
     "required for the changes to take effect."},
    {"Highlight on Registrar Expiry Also", "bool", "1",
     "Highlight a domain when the registrar's expiry date is near, not only the registry's."},
    {"Domain Status Alert String Tokens", "text",
     "autorenewperiod,redemptionperiod,pendingdelete,serverhold,pendingtransfer,renewperiod",
     "Specify a comma separated list of domain status string tokens. If any of these is "
     "present in the actual domain status, the domain row will have an alert icon."},
    {"Do Lookup on Add", "bool", "1", "Look up domains as soon as they are added."},
    {"Check Product News on Startup", "bool", "0",
     "Look for product news when the program starts."},
    {"Remember Sort Settings", "bool", "0", "Keep the sort column of the domain list."},
    {"Use Ribbon", "bool", "0", "Show the ribbon instead of menus and tool bars."},
    {"For Export Replace Linefeeds with", "text", "",
     "Optionally replace all line feeds (LF) or CR+LF with the specified string."},
    {"Whois Settings", "CATEGORY", "",
     "Override individual whois-server connection settings just for this session (will be "
     "reset when you restart the software). Change this only if you know what you are doing!"},
    {"<TextBlock><Bold><Run Foreground='Red'>Global Whois</Run></Bold> Interval "
     "(secs)</TextBlock>",
     "number", "-1",
     "Set this to a number greater than 0 to override individual whois-server connection "
     "interval. Warning! This is not safe!"},
    {"<TextBlock><Bold><Run Foreground='Red'>Global Whois</Run></Bold> Max "
     "Connections</TextBlock>",
     "number", "-1",
     "Set this to a number greater than 0 to override individual whois-server connection "
     "count. Warning! This is not safe!"},
    {"API Web Client URL", "text", "",
     "Specify the remote proxy URL for importing and looking up domains using registrar APIs. "
     "Include authentication if any (eg. ?k=xxxxx). This will work only if the proxy URL "
     "supports the domain list import option using ?dl parameter. Please see documentation for "
     "details."},
    {"Maximum Domains Per API Import", "number", "2000",
     "Maximum number of domains that will be imported at a time from a registrar API account. "
     "You can do multiple imports to get all domains even if this number is set low."},
    {"API Profiles: GoDaddy", "CATEGORY", "", API_PROFILE_NOTE("GoDaddy")},
    {"GoDaddy API Key", "text", "", ""},
    {"GoDaddy API Secret", "text", "", ""},
    {"GoDaddy Connection Count", "number", "1",
     "Maximum allowed number of simultaneous connections to GoDaddy API."},
    {"API Profiles: Dynadot", "CATEGORY", "", API_PROFILE_NOTE("Dynadot")},
    {"Dynadot API Key", "text", "", ""},
    {"Dynadot Connection Count", "number", "1",
     "Maximum allowed number of simultaneous connections to Dynadot API. Dynadot supports only "
     "one connection. Your IP will be banned for 10 minutes if you change it to any number "
     "other than 1."},
    {"API Profiles: Resellerclub", "CATEGORY", "", API_PROFILE_NOTE("Resellerclub")},
    {"Resellerclub Customer ID", "text", "", ""},
    {"Resellerclub API Key", "text", "", ""},
    {"Resellerclub Connection Count", "number", "1",
     "Maximum allowed number of simultaneous connections to Resellerclub API."},
    {"API Profiles: Namecheap", "CATEGORY", "", API_PROFILE_NOTE("Namecheap")},
    {"Namecheap User Name", "text", "", ""},
    {"Namecheap API Key", "text", "", ""},
    {"Namecheap API User", "text", "", ""},
    {"Namecheap IP Address", "text", "", ""},
    {"Namecheap Connection Count", "number", "1",
     "Maximum allowed number of simultaneous connections to Namecheap API."},
    {"API Profiles: InternetBS", "CATEGORY", "", API_PROFILE_NOTE("InternetBS")},
    {"InternetBS Access Key", "text", "", ""},
    {"InternetBS Password", "text", "", ""},
    {"InternetBS Connection Count", "number", "1",
     "Maximum allowed number of simultaneous connections to InternetBS API."},
    {"API Profiles: NameSilo", "CATEGORY", "", API_PROFILE_NOTE("NameSilo")},
    {"NameSilo API Key", "text", "", ""},
    {"NameSilo Connection Count", "number", "1",
     "Maximum allowed number of simultaneous connections to NameSilo API."},
    {"Colors", "CATEGORY", "", "The colours of the domain list."},
    {"Use Custom Domain List Colors", "bool", "0",
     "Use custom colors for the domain list table. By default the colors will be based on the "
     "currently selected visual style."},
    {"Odd Domain Row Background", "color", "241,248,255", ""},
    {"Odd Domain Row Text", "color", "0,0,0", ""},
    {"Even Domain Row Background", "color", "255,255,255", ""},
    {"Even Domain Row Text", "color", "0,0,0", ""},
    {"Expiry Highlight Background", "color", kExpiryHighlightBackground,
     "The background of domains that expire soon."},
    {"Expiry Highlight Text", "color", "0,0,0", ""},
    {"Available Domain Row Background", "color", kAvailableRowBackground,
     "The background of domains that are available."},
    {"Available Domain Row Text", "color", "0,0,0", ""},
    {"Fonts", "CATEGORY", "", "The fonts of the domain list."},
    {"Domain Table Font", "font", "", "The font of the domain list."},
});

#undef API_PROFILE_NOTE

} // namespace

// The span refers to the static array and copies nothing, so it stays valid for the whole run of
// the program.
std::span<const GenericSetting> GenericSettingsTable()
{
    return kGenericSettingsTableSettings;
}

// Works in three steps whose order matters: tags become blanks, runs of blanks shrink to one, then
// the ends are trimmed. For the marked-up interval caption, the three opening tags leave three
// blanks before "Global Whois", the two closing tags and the existing blank leave three after it,
// and the last tag leaves one at the end. The result is "Global Whois Interval (secs)". A caption
// without tags or double blanks only has its ends trimmed.
QString GenericSettingProfileName(const QString& caption)
{
    // Matches from a "<" to the nearest ">", so neighbouring tags are separate matches and the
    // text between them survives. A "<" with no ">" after it stays in the name. Both patterns are
    // static so that they are built once and not on each call.
    static const QRegularExpression block(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QString name = caption;
    // A blank is put in, not an empty string, so that words divided only by a tag stay apart:
    // "Max<b>Count" becomes "Max Count", not "MaxCount".
    name.replace(block, QStringLiteral(" "));
    // Has to follow the tag replacement, which is what creates most of these runs. Only the blank
    // character is collapsed; tabs inside a caption are left as they are.
    name.replace(blanks, QStringLiteral(" "));
    return name.trimmed();
}

// Splits at the colons and reads up to three numbers: "10:1:60" gives value 10, minimum 1 and
// maximum 60, while "1440" gives 1440, 0 and 0. Parts after the third are ignored. A limit left
// out looks the same as a limit of 0, so a caller cannot tell the two apart from the result.
GenericNumberDefault ParseGenericNumberDefault(const QString& text)
{
    const QStringList parts = text.split(u':');
    GenericNumberDefault number;
    // QStringList::value returns an empty string for an index past the end, where at() would
    // require the part to exist. toInt then yields 0 for the empty string, as it does for text
    // that is not a whole number. Negative values such as "-1" come through unchanged.
    number.value = parts.value(0).trimmed().toInt();
    number.minimum = parts.value(1).trimmed().toInt();
    number.maximum = parts.value(2).trimmed().toInt();
    return number;
}
