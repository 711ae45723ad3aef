/*
 * Presents one owned document through two interfaces, the shell's project operations and the
 * lookup engine's queries. Calls are handed on with their arguments unchanged, some to the
 * document itself and some to the domain table inside it. The only logic added here is supplying
 * the current time for a due check and testing the row range before a domain is read. The document
 * lives exactly as long as this object.
 */
#include "shell/KestravaProjectDocument.h"

#include "domaindata/CKestravaDoc.h"
#include "domaindata/LookupDueTest.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"

KestravaProjectDocument::KestravaProjectDocument() : m_document(std::make_unique<CKestravaDoc>())
{
    // The first document of a run is a new one: the table gets its default
    // categories and the project is untitled.
    m_document->OnNewDocument();
}

// Defined here because the header only forward-declares CKestravaDoc, and unique_ptr needs the
// complete type to delete it.
KestravaProjectDocument::~KestravaProjectDocument() = default;

void KestravaProjectDocument::setFrame(DocumentFrame* frame)
{
    // The pointer is handed on and not kept in this class, so a later call is the only way to
    // replace it from here.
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
    return m_document->OpenAfterSaveQuestion(path);
}

QString KestravaProjectDocument::pathName() const
{
    return m_document->GetPathName();
}

bool KestravaProjectDocument::saveModified()
{
    return m_document->SaveModified();
}

bool KestravaProjectDocument::newProject(const QString& name, const QString& dataFolder)
{
    return m_document->NewProject(name, dataFolder);
}

bool KestravaProjectDocument::saveProjectAs(const QString& name, const QString& dataFolder)
{
    return m_document->SaveProjectAs(name, dataFolder);
}

bool KestravaProjectDocument::openProjectByName(const QString& name, const QString& dataFolder)
{
    return m_document->OpenProjectByName(name, dataFolder);
}

bool KestravaProjectDocument::NeedsCheck(const QString& domain, const QString& dateColumn,
                                         int intervalMinutes, FailedLookup failed) const
{
    // Reads the clock once per call. A caller testing many domains against the same instant can
    // use NeedsCheckAt with its own time instead.
    return NeedsCheckAt(domain, dateColumn, intervalMinutes, UiServices::clock().now(), failed);
}

bool KestravaProjectDocument::NeedsCheckAt(const QString& domain, const QString& dateColumn,
                                           int intervalMinutes, const OleDateTime& now,
                                           FailedLookup failed) const
{
    return m_document->NeedsCheck(domain, dateColumn, intervalMinutes, now, failed);
}

bool KestravaProjectDocument::IsWriteProtected(const QString& domain) const
{
    return m_document->domainData().IsWriteProtected(domain);
}

LookupDocument::DueTest KestravaProjectDocument::dueTestAt(const QString& dateColumn,
                                                           int intervalMinutes,
                                                           const OleDateTime& now,
                                                           FailedLookup failed) const
{
    // Asks the domain table directly, while NeedsCheckAt goes through the document; a change to
    // the due rules has to consider both paths.
    return m_document->domainData().dueTest(dateColumn, intervalMinutes, now, failed);
}

std::optional<OleDateTime>
KestravaProjectDocument::failedLookupRetryAt(const QString& domain, int intervalMinutes,
                                             const OleDateTime& now) const
{
    return m_document->domainData().FailedLookupRetryAt(domain, intervalMinutes, now);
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
    // Valid rows run from 0 to the count less one: with 3 rows, 2 is read, while -1 and 3 give an
    // empty string. An empty table therefore refuses every row.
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
    m_document->StartPendingEmails();
}

void KestravaProjectDocument::DispatchAlerts(bool force)
{
    m_document->DispatchAlerts(force);
}
