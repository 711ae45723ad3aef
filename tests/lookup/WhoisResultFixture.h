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
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class WhoisResultFixture : public ::testing::Test
{
protected:
    WhoisResultFixture()
        : m_savedDataDir(qgetenv("KESTRAVA_DATA_DIR")),
          m_hadDataDir(qEnvironmentVariableIsSet("KESTRAVA_DATA_DIR"))
    {
        qputenv("KESTRAVA_DATA_DIR", QFile::encodeName(dataDir.path()));
    }
    ~WhoisResultFixture() override
    {
        if (m_hadDataDir)
            qputenv("KESTRAVA_DATA_DIR", m_savedDataDir);
        else
            qunsetenv("KESTRAVA_DATA_DIR");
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
    QTemporaryDir dataDir;
    CDomainManagerData table;
    std::shared_ptr<LookupWhoisReader> reader = std::make_shared<LookupWhoisReader>(
        WhoisTokenSettings::current(), WhoisServerTable::current());
    WhoisRowStore store{table, *reader};

private:
    QByteArray m_savedDataDir;
    bool m_hadDataDir;
};
