/*
 * Free functions that read and write settings by section and value name, each call fetching its
 * store from ProfileRegistry and leaving locking, caching and saving to it. One group works on a
 * company profile, the other on the application profile. The only state held here is the current
 * whois profile name, which ReadCompanyProfileString uses; the other company functions take the
 * profile name from their caller.
 */
#include "platform/RegistryProfile.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// A stored text longer than this many bytes (with its terminating null) is
// not read from the company key; the caller gets its default.
constexpr qsizetype kMaxCompanyTextBytes = 16384;

struct ProfileName
{
    QMutex mutex;
    QString name = QString::fromUtf16(kDefaultWhoisProfileName);
};

ProfileName& profileName()
{
    // Built on the first call, which C++ makes safe between threads, so callers during static
    // initialisation also find a finished object.
    static ProfileName p;
    return p;
}

} // namespace

QString CompanyRegistryKey(const QString& companyText, const QString& profileName,
                           const QString& section)
{
    return QStringLiteral("Software\\%1\\%2\\%3").arg(companyText, profileName, section);
}

QString WhoisProfileName()
{
    ProfileName& p = profileName();
    QMutexLocker lock(&p.mutex);
    // The copy is made before the lock is released, so a concurrent SetCompanyProfileName cannot
    // change what the caller holds.
    return p.name;
}

void SetCompanyProfileName(const QString& name)
{
    ProfileName& p = profileName();
    QMutexLocker lock(&p.mutex);
    p.name = name;
}

QString ReadCompanyRegistryString(const QString& companyText, const QString& profileName,
                                  const QString& section, const QString& valueName,
                                  const QString& defaultText)
{
    auto store = ProfileRegistry::company(companyText, profileName);
    if (!store->contains(section, valueName))
        return defaultText;
    QString text = store->readString(section, valueName);
    // Text ends at its first null character, and the size limit below applies to what is left.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    // Counts two bytes per UTF-16 unit plus the null: 8191 units make 16384 bytes and pass, 8192
    // make 16386 and give the default.
    if (text.size() * 2 + 2 > kMaxCompanyTextBytes)
        return defaultText;
    return text;
}

QString ReadCompanyProfileString(const QString& section, const QString& valueName,
                                 const QString& defaultText)
{
    // The profile name is looked up on each call, so a change takes effect from the next read.
    return ReadCompanyRegistryString(QString::fromUtf16(kCompanyText), WhoisProfileName(), section,
                                     valueName, defaultText);
}

void WriteCompanyProfileString(const QString& companyText, const QString& profileName,
                               const QString& section, const QString& valueName,
                               const QString& text)
{
    ProfileRegistry::company(companyText, profileName)->writeString(section, valueName, text);
}

int ReadCompanyProfileInt(const QString& profileName, const QString& section,
                          const QString& valueName, int defaultValue)
{
    // The stored text is trimmed and parsed as a whole: " 42 " gives 42, "42px" the default.
    return ProfileRegistry::company(QString::fromUtf16(kCompanyText), profileName)
        ->readInt(section, valueName, defaultValue);
}

void WriteCompanyProfileInt(const QString& profileName, const QString& section,
                            const QString& valueName, int value)
{
    ProfileRegistry::company(QString::fromUtf16(kCompanyText), profileName)
        ->writeInt(section, valueName, value);
}

QString GetStylesPath(const QString& defaultText)
{
    return GetProfileString(QStringLiteral("Settings"), QStringLiteral("Styles Path"), defaultText);
}

QString GetProfileString(const QString& section, const QString& key, const QString& defaultText)
{
    // The default stands in only for a missing value; a stored empty text comes back empty.
    return ProfileRegistry::application()->readString(section, key, defaultText);
}

bool WriteProfileString(const QString& section, const QString& key, const QString& text)
{
    return ProfileRegistry::application()->writeString(section, key, text);
}

int GetProfileInt(const QString& section, const QString& key, int defaultValue)
{
    return ProfileRegistry::application()->readInt(section, key, defaultValue);
}

bool WriteProfileInt(const QString& section, const QString& key, int value)
{
    return ProfileRegistry::application()->writeInt(section, key, value);
}
