/*
 * Checks when a new whois lookup may start against a server, given the lookups still listed, the
 * limits in the settings and a fake clock. The fixture stores one connection and ten seconds for a
 * server, lists lookups without threads and asks the array for admission. Finishing a lookup frees
 * its connection and starts the wait, so the tests finish first and then move the clock. Further
 * tests cover global settings, addresses sharing one host, a domain already listed and settings
 * changed between dispatch passes.
 */
#include "LookupEngineDoubles.h"

#include "lookup/CWhoisLookup.h"
#include "lookup/CWhoisLookupArray.h"
#include "lookup/CompanyProfileStore.h"
#include "lookup/JobThread.h"
#include "lookup/WhoisLookupJob.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "support/TempProfile.h"

#include <gtest/gtest.h>

namespace {

const QString kServer = QStringLiteral("whois.limited.example");
const QString kOther = QStringLiteral("whois.other.example");
const QString kWhoisSettings = QStringLiteral("Whois Settings");

class WhoisAdmission : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentCompanyStore()->writeInt(kServer, QStringLiteral("Max Connections"), 1);
        CurrentCompanyStore()->writeInt(kServer, QStringLiteral("Interval (secs)"), 10);
    }

    /// Lists a lookup without a thread, as if its worker had just started.
    const CWhoisLookup* run(const QString& domain, const QString& server)
    {
        auto lookup = std::make_unique<CWhoisLookup>();
        lookup->domain = domain;
        lookup->server = server;
        // Taken before the move, which empties the unique_ptr. Tests only hand it back to
        // FinishWhoisLookup as an identity and never dereference it.
        const CWhoisLookup* key = lookup.get();
        running.append(std::move(lookup), nullptr);
        return key;
    }

    // The empty domain matches no lookup listed here, so the answer depends on the server's limits
    // alone.
    bool admits(const QString& server) { return running.CanStartWhoisLookup(QString(), server); }

    TempProfile profile;
    FakeMonotonicClock clock;
    // Declared after the clock it is built from, so it is also destroyed before it.
    CWhoisLookupArray running{clock};
};

} // namespace

TEST_F(WhoisAdmission, OneConnectionAndTenSecondsFromTheEndOfTheLast)
{
    EXPECT_TRUE(admits(kServer)); // never used
    const CWhoisLookup* first = run(QStringLiteral("a.com"), kServer);
    EXPECT_FALSE(admits(kServer));
    // Another letter case of the name must not open a second connection.
    EXPECT_FALSE(admits(kServer.toUpper()));
    EXPECT_TRUE(admits(kOther));

    clock.advanceSeconds(60); // a long lookup: the wait starts at its end
    EXPECT_TRUE(running.FinishWhoisLookup(first));
    // The first call took the lookup off the list, so the same key is no longer found.
    EXPECT_FALSE(running.FinishWhoisLookup(first));
    EXPECT_EQ(running.count(), 0);
    EXPECT_FALSE(admits(kServer));
    // The bound is inclusive: refused at 9.999 seconds, admitted at exactly 10.
    clock.advanceSeconds(9.999);
    EXPECT_FALSE(admits(kServer));
    clock.advanceSeconds(0.001);
    EXPECT_TRUE(admits(kServer));
}

TEST_F(WhoisAdmission, GlobalSettingsOverrideEveryServer)
{
    // Puts kServer into its own ten second wait, so admission after two seconds can only come from
    // the global interval.
    running.FinishWhoisLookup(run(QStringLiteral("a.com"), kServer));
    WriteProfileInt(kWhoisSettings, QStringLiteral("Global Whois Interval (secs)"), 2);
    clock.advanceSeconds(2);
    EXPECT_TRUE(admits(kServer));

    struct Case
    {
        int globalMax;
        int admitted;
    };
    // A global maximum of -1 or 0 leaves the server's own limit of 1 in force, while 3 replaces
    // it.
    const Case cases[] = {{-1, 1}, {0, 1}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.globalMax);
        WriteProfileInt(kWhoisSettings, QStringLiteral("Global Whois Max Connections"),
                        c.globalMax);
        CWhoisLookupArray fresh{clock};
        int admitted = 0;
        // Each admitted lookup is listed before the next question, so the loop counts free
        // connections. The bound of 10 ends it should no limit apply.
        while (fresh.CanStartWhoisLookup(QString(), kServer) && admitted < 10) {
            auto lookup = std::make_unique<CWhoisLookup>();
            lookup->domain = QStringLiteral("d%1.com").arg(admitted++);
            lookup->server = kServer;
            fresh.append(std::move(lookup), nullptr);
        }
        EXPECT_EQ(admitted, c.admitted);
    }
}

TEST_F(WhoisAdmission, TheDnsModeServerKnowsNoInterval)
{
    const QString dns = QStringLiteral("DNS");
    CurrentCompanyStore()->writeInt(dns, QStringLiteral("Max Connections"), 2);
    // The clock stands still between this finish and the question, so any interval would refuse.
    running.FinishWhoisLookup(run(QStringLiteral("a.com"), dns));
    EXPECT_TRUE(admits(dns));
}

TEST_F(WhoisAdmission, WebAddressesOfOneHostShareTheirLimits)
{
    const QString a = QStringLiteral("https://rdap.example/v1/domain/a.zz");
    const QString b = QStringLiteral("https://RDAP.example/v1/domain/b.zz");
    CurrentCompanyStore()->writeInt(a, QStringLiteral("Max Connections"), 1);
    CurrentCompanyStore()->writeInt(b, QStringLiteral("Max Connections"), 1);
    const CWhoisLookup* first = run(QStringLiteral("a.zz"), a);
    EXPECT_FALSE(admits(b));
    running.FinishWhoisLookup(first);
    // The connection is free again, yet the wait left by the first address holds for the second as
    // well.
    EXPECT_FALSE(admits(b));
    EXPECT_EQ(running.throttle().size(), 1);
    EXPECT_EQ(CWhoisLookupArray::admissionKey(b), QStringLiteral("rdap.example"));
}

TEST_F(WhoisAdmission, ADomainNeverRunsTwice)
{
    // Nothing listens there: the worker fails at once, and the lookup stays
    // listed until its result is handled.
    const QString idle = QStringLiteral("127.0.0.97");
    ASSERT_TRUE(
        StartWhoisLookup(running, QStringLiteral("a.com"), idle, nullptr, false, false, false));
    EXPECT_EQ(running.FindLookupByDomain(QStringLiteral("A.COM")), 0);
    // The second server is a different one, so its limits cannot be the reason for the refusal;
    // the listed domain is.
    EXPECT_FALSE(StartWhoisLookup(running, QStringLiteral("A.COM"), QStringLiteral("127.0.0.98"),
                                  nullptr, false, false, false));
    EXPECT_EQ(running.count(), 1);
    EXPECT_TRUE(running.shutDown(std::chrono::seconds(20)));
    EXPECT_EQ(running.count(), 0);
}

// Dispatch passes keep the servers' settings they read; a change made in
// between, or another whois profile, counts from the next pass.
TEST_F(WhoisAdmission, APassSeesTheSettingsChangedBeforeIt)
{
    const auto pass = [this] {
        running.beginPass();
        const bool admitted = admits(kServer);
        running.endPass();
        return admitted;
    };
    run(QStringLiteral("a.com"), kServer);
    EXPECT_FALSE(pass());
    CurrentCompanyStore()->writeInt(kServer, QStringLiteral("Max Connections"), 2);
    EXPECT_TRUE(pass());
    run(QStringLiteral("b.com"), kServer);
    // Two lookups are now listed against a limit of 2.
    EXPECT_FALSE(pass());

    const QString before = WhoisProfileName();
    SetCompanyProfileName(QStringLiteral("Other Whois Setup"));
    CurrentCompanyStore()->writeInt(kServer, QStringLiteral("Max Connections"), 3);
    // The other profile allows 3 with two listed; switching back brings the limit of 2 and the
    // refusal again.
    EXPECT_TRUE(pass());
    SetCompanyProfileName(before);
    EXPECT_FALSE(pass());
}
