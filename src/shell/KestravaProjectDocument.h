#pragma once

#include "lookup/LookupDocument.h"
#include "lookup/LookupResultTargets.h"
#include "shell/ProjectDocument.h"

#include <memory>

class CKestravaDoc;
class DocumentFrame;

/// The open project as the shell and the lookup engine see it: the
/// application's document behind the shell's and the engine's interfaces.
/// A new document starts as a new, untitled project.
class KestravaProjectDocument final : public ProjectDocument,
                                      public LookupDocument,
                                      public LookupResultDocument
{
public:
    KestravaProjectDocument();
    ~KestravaProjectDocument() override;
    KestravaProjectDocument(const KestravaProjectDocument&) = delete;
    KestravaProjectDocument& operator=(const KestravaProjectDocument&) = delete;

    CKestravaDoc& document() { return *m_document; }
    /// Gives the document the main window's services (null: headless).
    void setFrame(DocumentFrame* frame);
    /// Writes the lists the data store keeps for every project; false when
    /// one could not be written (the user was told).
    bool shutdown();

    // ProjectDocument.
    QString title() const override;
    bool openFile(const QString& path) override;
    bool saveModified() override;
    void newProject(const QString& name, const QString& dataFolder) override;
    void saveProjectAs(const QString& name, const QString& dataFolder) override;
    bool openProjectByName(const QString& name, const QString& dataFolder) override;

    // LookupDocument.
    bool NeedsCheck(const QString& domain, const QString& dateColumn,
                    int intervalMinutes) const override;
    bool FinderNeedsCheck(const QString& domain, int intervalMinutes) const override;
    int domainRowCount() const override;
    QString GetAutoLookupDomain(int row) const override;
    int viewMode() const override;
    void StartPendingEmails() override;
    void DispatchAlerts(bool force) override;

    // LookupResultDocument.
    bool StoreWhoisResult(const QString& domain, const QString& reply, const QString& server,
                          int kind) override;
    bool StoreFinderResult(const QString& domain, const QString& reply,
                           const QString& server) override;
    QString GetDomainCell(const QString& domain, const QString& column) const override;
    bool AddDomainWithCategory(const QString& domain, const QString& category) override;
    bool SetDomainValue(const QString& domain, const QString& column,
                        const OleVariant& value) override;
    void DomainsImported() override;
    bool StoreDnsResult(const QString& domain, const QStringList& prefixes,
                        const QStringList& addresses, const QStringList& reverseNames) override;
    bool StoreHomePageCheck(const QString& domain, const QString& page, const QString& headers,
                            bool storeSize) override;
    bool StoreAlexaData(const QString& domain, int rank, int links) override;
    bool StorePingResult(const QString& domain, int roundTrip) override;
    bool StoreIpAddress(const QString& domain, const QString& address) override;
    bool StoreMxRecords(const QString& domain, const QString& exchangers,
                        const QString& addresses) override;
    bool StoreTtl(const QString& domain, int ttl) override;
    bool StoreZoneData(const QString& domain, const QString& zoneText) override;
    bool StoreNameServers(const QString& domain, const QStringList& nameServers) override;

private:
    std::unique_ptr<CKestravaDoc> m_document;
};
