/*
 * Pins the table that turns printed GoDaddy keys into labels and checks that applying it to "key:
 * value" lines changes the key and leaves the value as it was.
 */
#include "services/GoDaddyClient.h"

#include <gtest/gtest.h>

TEST(GoDaddyFieldTable, RenamesEveryPrintedKeyToItsLabel)
{
    const auto& table = GoDaddyFieldTable();
    // Stops here on a wrong size, because the fixed indexes below, up to 60, would otherwise read
    // past the end.
    ASSERT_EQ(table.size(), 61);
    EXPECT_EQ(table.at(0), qMakePair(QStringLiteral("contactRegistrantnameFirst"),
                                     QStringLiteral("Registrant First Name")));
    EXPECT_EQ(table.at(47), qMakePair(QStringLiteral("contactTechaddressMailingcountry"),
                                      QStringLiteral("Tech Country")));
    EXPECT_EQ(table.at(60),
              qMakePair(QStringLiteral("createdAt"), QStringLiteral("Creation Date")));
    // Applied in order, each key still ends as its own label (so "domainId"
    // reads "Domain ID", not "DomainId").
    for (const auto& [key, label] : table) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(ApplyGoDaddyFieldTable(key + QStringLiteral(": v")),
                  label + QStringLiteral(": v"));
    }
}

TEST(GoDaddyFieldTable, LeavesValuesAndKeylessLinesAlone)
{
    // "domain" and "expires" also occur in values and in a line without a colon, where they must
    // survive.
    EXPECT_EQ(ApplyGoDaddyFieldTable(QStringLiteral("domain: expires.com\nns1.domain.net\n"
                                                    "status: domain locked\n")),
              QStringLiteral("Domain: expires.com\nns1.domain.net\nStatus: domain locked\n"));
}
