/*
 * Builds a new project document, fills its table with named rows in known states and puts a domain
 * list view over it, with the fake clock set to noon on 1 June 2026. The constructor makes the
 * document ready; a test then adds rows and creates the view itself. Rows are addressed by domain
 * name: the private setters search the document's table, while rowOf searches the view.
 */
#pragma once
// A small real project in a domain list view, with a fixed clock.

#include "domaindata/CKestravaDoc.h"
#include "domaindata/DomainTableColumns.h"
#include "foundation/OleVariant.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"
#include "views/domainlist/CDomainListView.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace Col = DomainTableColumns;

#include <memory>

/// Adds names to the document's table in one batch.
inline void AddDomains(CKestravaDoc& doc, const QStringList& names)
{
    // The last argument marks the phase: 1 opens the batch, 0 adds one name, 2 closes it. The
    // opening and closing calls carry an empty name.
    doc.AddDomain(QString(), 0, QString(), 1);
    for (const QString& name : names)
        doc.AddDomain(name, 0, QString(), 0);
    doc.AddDomain(QString(), 0, QString(), 2);
}

class DomainListFixture : public ::testing::Test
{
protected:
    DomainListFixture()
    {
        doc.OnNewDocument();
        fakes.clock.local = OleDateTime(2026, 6, 1, 12, 0, 0);
    }

    /// The six rows of the state table and a plain one, in this order.
    void addStateRows()
    {
        AddDomains(doc, {QStringLiteral("expired.com"), QStringLiteral("regexp.com"),
                         QStringLiteral("free.com"), QStringLiteral("alert.com"),
                         QStringLiteral("stale.com"), QStringLiteral("edited.com"),
                         QStringLiteral("plain.com")});
        // By date against the fixed clock, expired.com ran out a month ago, regexp.com runs out in
        // nine days and stale.com was last looked up a year ago.
        setDate(QStringLiteral("expired.com"), Col::RegistryExpiry, OleDateTime(2026, 5, 1));
        setDate(QStringLiteral("regexp.com"), Col::RegistrarExpiry, OleDateTime(2026, 6, 10));
        setText(QStringLiteral("free.com"), Col::Availability, QStringLiteral("Available"));
        setText(QStringLiteral("alert.com"), Col::Status, QStringLiteral("clientHold serverHold"));
        setDate(QStringLiteral("stale.com"), Col::Lookedup, OleDateTime(2025, 6, 1));
        setFlag(QStringLiteral("edited.com"), Col::Edited);
        setFlag(QStringLiteral("edited.com"), Col::WriteProtect);
    }

    /// Creates the view over the document as the main frame does.
    void makeView()
    {
        view = std::make_unique<CDomainListView>();
        view->resize(900, 400);
        view->SetDocument(&doc);
        view->OnCreate();
        view->OnInitialUpdate();
    }

    // Gives the row in the view, not in the table. The shown text must match exactly, letter case
    // included; -1 when no row has it.
    int rowOf(const QString& domain)
    {
        const int column = view->FindColumn(QStringLiteral("Domain"));
        for (int row = 0; row < view->GetItemCount(); ++row)
            if (view->GetCellText(row, column) == domain)
                return row;
        return -1;
    }

    ProfileStore& settings() { return *ProfileRegistry::application(); }

    TempProfile profile;
    ScopedUiFakes fakes;
    // Declared before the view so that it is destroyed after it, since the view is given its
    // address.
    CKestravaDoc doc;
    std::unique_ptr<CDomainListView> view;

private:
    int tableRow(const QString& domain)
    {
        return doc.domainData().FindRowByString(Col::Domain, domain);
    }
    void setDate(const QString& domain, const QString& column, const OleDateTime& date)
    {
        doc.domainData().SetValue(tableRow(domain), column, OleVariant::fromDate(date));
    }
    void setText(const QString& domain, const QString& column, const QString& text)
    {
        doc.domainData().SetValue(tableRow(domain), column, OleVariant::fromString(text));
    }
    void setFlag(const QString& domain, const QString& column)
    {
        doc.domainData().SetValue(tableRow(domain), column, OleVariant::fromByte(1));
    }
};
