#pragma once

#include "platform/ProfileStore.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

#include <memory>

/// A company-key store on a file of its own, for one test.
class CompanyStoreFixture : public ::testing::Test
{
protected:
    TempProfile profile;
    std::shared_ptr<ProfileStore> store =
        std::make_shared<ProfileStore>(profile.filePath(QStringLiteral("company.ini")));
};
