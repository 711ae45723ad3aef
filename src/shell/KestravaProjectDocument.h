#pragma once

#include "lookup/LookupDocument.h"
#include "shell/ProjectDocument.h"

#include <memory>

class CKestravaDoc;
class DocumentFrame;

/// The open project as the shell and the lookup engine see it: the
/// application's document behind the shell's and the engine's interfaces.
/// A new document starts as a new, untitled project.
class KestravaProjectDocument final : public ProjectDocument, public LookupDocument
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
    QString pathName() const override;
    bool saveModified() override;
    bool newProject(const QString& name, const QString& dataFolder) override;
    bool saveProjectAs(const QString& name, const QString& dataFolder) override;
    bool openProjectByName(const QString& name, const QString& dataFolder) override;

    // LookupDocument.
    bool NeedsCheck(const QString& domain, const QString& dateColumn, int intervalMinutes,
                    FailedLookup failed) const override;
    bool NeedsCheckAt(const QString& domain, const QString& dateColumn, int intervalMinutes,
                      const OleDateTime& now, FailedLookup failed) const override;
    bool IsWriteProtected(const QString& domain) const override;
    DueTest dueTestAt(const QString& dateColumn, int intervalMinutes, const OleDateTime& now,
                      FailedLookup failed) const override;
    std::optional<OleDateTime> failedLookupRetryAt(const QString& domain, int intervalMinutes,
                                                   const OleDateTime& now) const override;
    bool FinderNeedsCheck(const QString& domain, int intervalMinutes) const override;
    int domainRowCount() const override;
    QString GetAutoLookupDomain(int row) const override;
    int viewMode() const override;
    void StartPendingEmails() override;
    void DispatchAlerts(bool force) override;

private:
    std::unique_ptr<CKestravaDoc> m_document;
};
