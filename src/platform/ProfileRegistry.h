#pragma once

#include <QString>

#include <memory>

class ProfileStore;

/// Where the profiles of this user live, and the one store per file.
///
/// The application profile is "<root>/Kestrava/Kestrava.ini"; the company key
/// of each whois profile is "<root>/<company>/<profile>.ini". The root is the
/// user's XDG config folder, or KESTRAVA_CONFIG_DIR when that is set (tests
/// and portable set-ups).
class ProfileRegistry final
{
public:
    static QString configRoot();
    /// Points every later store at another root; stores handed out earlier
    /// keep their own file.
    static void setConfigRoot(const QString& root);

    static std::shared_ptr<ProfileStore> application();
    static std::shared_ptr<ProfileStore> company(const QString& companyText,
                                                 const QString& profileName);

    /// A file name made of outside text: no separators, never "." or "..".
    static QString safeFileName(const QString& name);
};
