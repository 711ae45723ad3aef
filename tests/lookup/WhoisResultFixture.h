#pragma once

// A domain table, the whois reader of the current (temporary) profile, a
// fixed clock and a temporary application-data folder for the change log.

#include "domaindata/CDomainManagerData.h"
#include "domaindata/DomainChangeLog.h"
#include "domaindata/DomainTableColumns.h"
#include "domaindata/WhoisRowStore.h"
#include "lookup/LookupWhoisReader.h"
#include "lookup/WhoisServerTable.h"
#include "lookup/WhoisTokenSettings.h"
#include "support/ScopedDataDir.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class WhoisResultFixture : public ::testing::Test
{
protected:
    /// A TLD of its own, answered by a server without settings (built-in
    /// lists, no search token).
    static void useTestTld()
    {
        WhoisServerTable::current()->SetWhoisServerForTld(QStringLiteral("test"),
                                                          QStringLiteral("whois.nic.test"));
    }

    /// A whois sample of tests/data/whois as received.
    static QString sample(const char* relativePath)
    {
        QFile file(QStringLiteral(KESTRAVA_TEST_DATA "/whois/") + QLatin1String(relativePath));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relativePath;
        return QString::fromUtf8(file.readAll());
    }

    int addDomain(const char* name)
    {
        table.AddDomainWithCategory(QLatin1String(name), QString());
        return table.FindDomainRow(QLatin1String(name));
    }

    QString cell(int row, const QString& column) const { return table.GetString(row, column); }
    OleDateTime date(int row, const QString& column) const
    {
        return table.GetValue(row, column).dateValue();
    }

    QByteArray changeLogBytes() const
    {
        QFile log(DomainChangeLog::path());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    TempProfile profile;
    ScopedUiFakes fakes;
    ScopedDataDir dataDir;
    CDomainManagerData table;
    std::shared_ptr<LookupWhoisReader> reader = std::make_shared<LookupWhoisReader>(
        WhoisTokenSettings::current(), WhoisServerTable::current());
    WhoisRowStore store{table, *reader};
};

/// A small reply of example.test in the layout of the common registry
/// replies; empty fields leave their line out.
struct SmallReply
{
    const char* registrar = "Registrar A";
    const char* expiry = "2030-01-02";
    const char* status = "ok";
    const char* nameServers = "ns1.example.net ns2.example.net";
    const char* extra = "";

    QString text() const
    {
        QString t = QStringLiteral("Domain Name: EXAMPLE.TEST\r\n");
        const auto line = [&t](const char* label, const char* value) {
            if (*value)
                t += QLatin1String(label) + QLatin1String(value) + QStringLiteral("\r\n");
        };
        line("Registrar: ", registrar);
        line("Registry Expiry Date: ", expiry);
        line("Domain Status: ", status);
        for (const QString& ns : QString::fromLatin1(nameServers).split(u' ', Qt::SkipEmptyParts))
            t += QStringLiteral("Name Server: ") + ns + QStringLiteral("\r\n");
        return t + QLatin1String(extra) + QStringLiteral(">>> Last update <<<\r\n");
    }
};
