/*
 * Points the profile registry at a temporary config root and later restores it.
 */
#include "support/TempProfile.h"

#include "platform/ProfileRegistry.h"
#include "platform/RegistryProfile.h"

TempProfile::TempProfile() : m_before(ProfileRegistry::configRoot())
{
    ProfileRegistry::setConfigRoot(m_dir.path());
    SetCompanyProfileName(QString::fromUtf16(kDefaultWhoisProfileName));
}

TempProfile::~TempProfile()
{
    ProfileRegistry::setConfigRoot(m_before);
    // The name returns to the default, not to what it was before.
    SetCompanyProfileName(QString::fromUtf16(kDefaultWhoisProfileName));
}
