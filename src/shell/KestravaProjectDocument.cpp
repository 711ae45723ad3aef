#include "shell/KestravaProjectDocument.h"

#include "domaindata/CKestravaDoc.h"

KestravaProjectDocument::KestravaProjectDocument() : m_document(std::make_unique<CKestravaDoc>())
{
    // The first document of a run is a new one: the table gets its default
    // categories and the project is untitled.
    m_document->OnNewDocument();
}

KestravaProjectDocument::~KestravaProjectDocument() = default;

void KestravaProjectDocument::setFrame(DocumentFrame* frame)
{
    m_document->setFrame(frame);
}

bool KestravaProjectDocument::shutdown()
{
    return m_document->Shutdown();
}

QString KestravaProjectDocument::title() const
{
    return m_document->GetTitle();
}

bool KestravaProjectDocument::openFile(const QString& path)
{
    return m_document->OpenDocumentFile(path);
}

bool KestravaProjectDocument::saveModified()
{
    return m_document->SaveModified();
}

void KestravaProjectDocument::newProject(const QString& name, const QString& dataFolder)
{
    m_document->NewProject(name, dataFolder);
}

void KestravaProjectDocument::saveProjectAs(const QString& name, const QString& dataFolder)
{
    m_document->SaveProjectAs(name, dataFolder);
}

bool KestravaProjectDocument::openProjectByName(const QString& name, const QString& dataFolder)
{
    return m_document->OpenProjectByName(name, dataFolder);
}

bool KestravaProjectDocument::NeedsCheck(const QString& domain, const QString& dateColumn,
                                         int intervalMinutes) const
{
    return m_document->NeedsCheck(domain, dateColumn, intervalMinutes);
}

bool KestravaProjectDocument::FinderNeedsCheck(const QString& domain, int intervalMinutes) const
{
    return m_document->FinderNeedsCheck(domain, intervalMinutes);
}

int KestravaProjectDocument::domainRowCount() const
{
    return m_document->domainData().GetRowCount();
}

QString KestravaProjectDocument::GetAutoLookupDomain(int row) const
{
    if (row < 0 || row >= domainRowCount())
        return QString();
    return m_document->domainData().GetString(row, QStringLiteral("Domain"));
}

int KestravaProjectDocument::viewMode() const
{
    return m_document->viewMode();
}

void KestravaProjectDocument::StartPendingEmails()
{
    QString output;
    m_document->emails().StartPending(output);
}

void KestravaProjectDocument::DispatchAlerts(bool force)
{
    m_document->DispatchAlerts(force);
}

bool KestravaProjectDocument::StoreWhoisResult(const QString& domain, const QString& reply,
                                               const QString& server, int kind)
{
    return m_document->StoreWhoisResult(domain, reply, server, kind);
}

bool KestravaProjectDocument::StoreFinderResult(const QString& domain, const QString& reply,
                                                const QString& server)
{
    return m_document->StoreFinderResult(domain, reply, server);
}

QString KestravaProjectDocument::GetDomainCell(const QString& domain, const QString& column) const
{
    return m_document->GetDomainCell(domain, column);
}

bool KestravaProjectDocument::AddDomainWithCategory(const QString& domain, const QString& category)
{
    return m_document->AddDomainWithCategory(domain, category);
}

bool KestravaProjectDocument::SetDomainValue(const QString& domain, const QString& column,
                                             const OleVariant& value)
{
    return m_document->SetDomainValue(domain, column, value);
}

void KestravaProjectDocument::DomainsImported()
{
    m_document->SetModifiedFlag();
    m_document->domainData().RebuildView();
    m_document->UpdateAllViews(ViewUpdateHint::All);
}

bool KestravaProjectDocument::StoreDnsResult(const QString& domain, const QStringList& prefixes,
                                             const QStringList& addresses,
                                             const QStringList& reverseNames)
{
    return m_document->StoreDnsResult(domain, prefixes, addresses, reverseNames);
}

bool KestravaProjectDocument::StoreHomePageCheck(const QString& domain, const QString& page,
                                                 const QString& headers, bool storeSize)
{
    return m_document->StoreHomePageCheck(domain, page, headers, storeSize);
}

bool KestravaProjectDocument::StoreAlexaData(const QString& domain, int rank, int links)
{
    return m_document->StoreAlexaData(domain, rank, links);
}

bool KestravaProjectDocument::StorePingResult(const QString& domain, int roundTrip)
{
    return m_document->StorePingResult(domain, roundTrip);
}

bool KestravaProjectDocument::StoreIpAddress(const QString& domain, const QString& address)
{
    return m_document->StoreIpAddress(domain, address);
}

bool KestravaProjectDocument::StoreMxRecords(const QString& domain, const QString& exchangers,
                                             const QString& addresses)
{
    return m_document->StoreMxRecords(domain, exchangers, addresses);
}

bool KestravaProjectDocument::StoreTtl(const QString& domain, int ttl)
{
    return m_document->StoreTtl(domain, ttl);
}

bool KestravaProjectDocument::StoreZoneData(const QString& domain, const QString& zoneText)
{
    return m_document->StoreZoneData(domain, zoneText);
}

bool KestravaProjectDocument::StoreNameServers(const QString& domain,
                                               const QStringList& nameServers)
{
    return m_document->StoreNameServers(domain, nameServers);
}
