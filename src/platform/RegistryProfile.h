#pragma once

#include <QString>

// The registry profile helpers: the application's own profile and the
// company-level key that holds the whois server setup. Values that are
// missing give the caller's default; nothing here reports an error.

/// The company text of the company key; the same for every caller.
inline constexpr char16_t kCompanyText[] = u"Brevalo Technologies";
/// The whois profile name used until start-up names another.
inline constexpr char16_t kDefaultWhoisProfileName[] = u"Whois Setup v2";

/// "Software\<company>\<profile>\<section>": the key path of a section.
QString CompanyRegistryKey(const QString& companyText, const QString& profileName,
                           const QString& section);

QString WhoisProfileName();
/// Replaces the whois profile name; start-up calls it before any worker runs.
void SetCompanyProfileName(const QString& profileName);

QString ReadCompanyRegistryString(const QString& companyText, const QString& profileName,
                                  const QString& section, const QString& valueName,
                                  const QString& defaultText = QString());
QString ReadCompanyProfileString(const QString& section, const QString& valueName,
                                 const QString& defaultText = QString());
void WriteCompanyProfileString(const QString& companyText, const QString& profileName,
                               const QString& section, const QString& valueName,
                               const QString& text);
int ReadCompanyProfileInt(const QString& profileName, const QString& section,
                          const QString& valueName, int defaultValue);
void WriteCompanyProfileInt(const QString& profileName, const QString& section,
                            const QString& valueName, int value);

/// "Settings"/"Styles Path" of the application profile.
QString GetStylesPath(const QString& defaultText);

// The application profile, read at the point of use and written at once.
/// The section of the application's general settings.
inline const QString kSettingsSection = QStringLiteral("Settings");
QString GetProfileString(const QString& section, const QString& key,
                         const QString& defaultText = QString());
bool WriteProfileString(const QString& section, const QString& key, const QString& text);
int GetProfileInt(const QString& section, const QString& key, int defaultValue);
bool WriteProfileInt(const QString& section, const QString& key, int value);
