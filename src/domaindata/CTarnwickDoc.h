#pragma once

#include "domaindata/ProjectLock.h"
#include "domaindata/ViewUpdateHint.h"

#include <QObject>
#include <QString>

class DocumentFrame;

/// The project document: a project is a folder of the data store named
/// after the project, holding the project file (name + ".Kvsa", a short
/// header) and the project's data files, which a derived document reads
/// and writes through the hooks below.
///
/// It stands in for the framework's document: path, title, modified flag,
/// the open and save paths and the view updates (a signal). What it needs
/// of the main window it asks through a DocumentFrame, which may be absent.
/// User-interface thread only.
class CTarnwickDoc : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTarnwickDoc)

public:
    explicit CTarnwickDoc(DocumentFrame* frame = nullptr, QObject* parent = nullptr);
    ~CTarnwickDoc() override;

    /// The project file extension.
    static QString DefaultExtension() { return QStringLiteral(".Kvsa"); }
    static QString UntitledName() { return QStringLiteral("Untitled"); }
    /// A project name is used in paths only when it is one plain path
    /// component: not empty, not "." or "..", without "/", "\" or NUL.
    static bool IsSafeProjectName(const QString& name);
    /// Why the file system cannot hold a project of this name in `folder`
    /// (the data store when empty): its file name or path would be too long.
    /// Empty when it can.
    static QString WhyNameDoesNotFit(const QString& name, const QString& folder);
    /// The reason given for a path that is no plain file (a named pipe, a
    /// device, a folder): such a path is never opened.
    static QString NotAPlainFileReason();
    /// The folder of a project file: the path up to and including its last
    /// "/"; empty when it has none.
    static QString ProjectFolderOf(const QString& path);

    DocumentFrame* frame() const { return m_frame; }
    void setFrame(DocumentFrame* frame) { m_frame = frame; }

    const QString& GetPathName() const { return m_strPathName; }
    /// Sets the project file path; with `addToMru` it goes to the recent files.
    void SetPathName(const QString& path, bool addToMru = true);
    const QString& GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title);
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    /// Tells every view what changed (signal viewsUpdated).
    void UpdateAllViews(ViewUpdateHint hint, qint64 number = 0);

    /// The project's name, "Untitled" when it has none.
    QString GetProjectName() const;
    const QString& extraText() const { return m_strExtraText; }
    const QString& signature() const { return m_strSignature; }
    /// The project file of a project: without `folder` in the data store
    /// (its folder created), else in folder + name (created unless
    /// `noCreate`). Empty when the name cannot be a folder name.
    QString GetProjectFilePath(const QString& name, const QString& folder, bool noCreate) const;

    /// Makes the document a new, unnamed project; true.
    virtual bool OnNewDocument();
    /// Opens a project file unless it is the open one; the path goes to the
    /// recent files. False when it could not be read (the user was told);
    /// the open project then stays as it was.
    bool OpenDocumentFile(const QString& path);
    /// Asks to save changes, then opens a project file. False when the user
    /// cancelled or the file could not be opened; the open project then
    /// stays, its changes still marked unsaved when the user declined to save
    /// them for the switch.
    bool OpenAfterSaveQuestion(const QString& path);
    /// Reads a project file and its data, then makes it the open project;
    /// false, with the open project untouched, when it could not be read.
    bool OnOpenDocument(const QString& path);
    /// Writes the project file and the project data; false (the document
    /// stays modified, the user was told which file failed and why) on any
    /// failed file.
    bool OnSaveDocument(const QString& path);
    /// Asks to save changes; false when the user cancels or the save fails.
    bool SaveModified();
    /// Saves to the document's path, or lets the user choose a name when
    /// the file is missing or read-only.
    bool DoFileSave();
    bool DoSave(const QString& path, bool replace);

    /// Opens a project of the data store after the save question; true when
    /// it is open.
    bool OpenProjectByName(const QString& name, const QString& folder);
    /// Creates, saves and opens a new project; false when nothing was created
    /// (the open project stays). A failed first save is reported to the user
    /// and still leaves the new project open.
    bool NewProject(const QString& name, const QString& folder);
    /// Saves the project under a new name and makes that the open project.
    /// False when nothing was saved under the name (refused or failed, the
    /// user was told): the open project keeps its name, path, title and lock.
    bool SaveProjectAs(const QString& name, const QString& folder);

Q_SIGNALS:
    void viewsUpdated(ViewUpdateHint hint, qint64 number);
    /// The open project is being replaced by another (new, opened or
    /// emptied): rows, selections and values the views show of the former
    /// one mean nothing in the next. Sent before the views are updated.
    void projectReplaced();

protected:
    virtual bool OnProjectCreated(const QString& path);
    virtual bool CopyProjectData(const QString& fromPath, const QString& toPath);
    /// Reads the project's data files beside the project file without
    /// touching the open project; false with `failure` (the file and the
    /// reason) when the project cannot be read, with an empty one when the
    /// user chose not to open it.
    virtual bool ReadProjectData(const QString& path, QString& failure);
    /// Makes the data ReadProjectData read the open project's.
    virtual bool LoadProjectData(const QString& path);
    /// Writes the project's data files; false with `failure` naming the file
    /// and the reason.
    virtual bool SaveProjectData(const QString& path, QString& failure);
    virtual bool ResetProject();
    /// Empties the project (ResetProject) and tells the views that another
    /// one takes its place.
    void ReplaceProject();

    /// Shows "Error saving file." with what failed.
    static void ReportSaveFailure(const QString& failure);
    /// "<path>: <reason>" for a failure message.
    static QString DescribeFailure(const QString& path, const QString& reason);

private:
    /// The save question; `declined` tells whether the user answered No.
    bool askToSave(bool& declined);
    /// Tells the user (through the frame when there is one) that the project
    /// file `path` could not be opened; `failure` names the file and why.
    void reportUnreadable(const QString& path, const QString& failure) const;
    bool isNamed() const;
    /// Makes sure no other process has the project of `path` open; tells
    /// the user when one does. The lock taken is `taken` unless the folder
    /// is the one already held.
    bool claimProject(const QString& path, ProjectLock& taken) const;
    /// The project of `path` is now the open one: its lock is kept.
    void keepLock(ProjectLock& taken);
    QString currentProjectPath() const;
    bool refuseUnsafeName(const QString& name) const;
    /// Tells the user, before anything changes, that the file system cannot
    /// take the name; true when it was refused.
    bool refuseUnfitName(const QString& name, const QString& folder) const;

    DocumentFrame* m_frame = nullptr;
    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    QString m_strProjectName;
    QString m_strExtraText;
    QString m_strSignature;
    ProjectLock m_lock;
};
