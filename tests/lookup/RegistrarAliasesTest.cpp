/*
 * Checks that a registrar's alias is given once set, and the name itself otherwise.
 */
#include "lookup/RegistrarAliases.h"

#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistrarAliases, GivesTheAliasWhenSetElseTheName)
{
    TempProfile profile;
    RegistrarAliases aliases(
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("c.ini"))));
    // The name holds a comma, a slash and dots, which must survive as a key in the ini file.
    const QString name = QStringLiteral("Example Registrar, LLC / Inc.");
    EXPECT_EQ(aliases.GetRegistrarAlias(name), name);
    aliases.SetRegistrarAlias(name, QStringLiteral("Example"));
    EXPECT_EQ(aliases.GetRegistrarAlias(name), QStringLiteral("Example"));
    // Setting an empty alias removes it.
    aliases.SetRegistrarAlias(name, QString());
    EXPECT_EQ(aliases.GetRegistrarAlias(name), name);
}

} // namespace
