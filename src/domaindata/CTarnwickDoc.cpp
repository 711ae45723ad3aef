/*
 * Opens, creates, saves and renames one project at a time and holds a lock on its folder. Each
 * switch claims the target's lock into a local object first and moves it into m_lock only when the
 * step has succeeded, so a failed open or save leaves the project as it was. Opening reads
 * everything into local variables before any member changes; saving writes the header file, then
 * the project data. Path, name, title, lock and modified flag describe the same project and have
 * to change together. The small steps near the end, such as ReadProjectData, are the points where
 * project data joins in.
 */
#include "domaindata/CTarnwickDoc.h"
#include "foundation/CommitWholeSave.h"

#include "domaindata/DocumentFrame.h"
#include "domaindata/ProjectFileHeader.h"
#include "foundation/ArchiveException.h"
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/Folders.h"
#include "foundation/RegularFile.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>
#include <unistd.h>

namespace {

void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::Warning)
{
    UiServices::prompter().showMessage(text, QString(), MessageButtons::Ok, icon);
}

/// A project file holds four short texts; one far larger is no project file.
constexpr qint64 kMaxProjectFileBytes = 16 * 1024 * 1024;

/// The bytes of a project file; empty with the reason when it is no plain
/// file that could be read. A named pipe or a device is never opened in a
/// way that waits.
QByteArray ReadProjectFile(const QString& path, QString& reason)
{
    RegularFile::Contents read = RegularFile::read(path, kMaxProjectFileBytes);
    switch (read.outcome) {
    case RegularFile::Outcome::Read:
        break;
    case RegularFile::Outcome::CannotOpen:
    case RegularFile::Outcome::CannotRead:
        reason = read.error;
        break;
    case RegularFile::Outcome::NotAFile:
        reason = CTarnwickDoc::NotAPlainFileReason();
        break;
    case RegularFile::Outcome::TooLarge:
        reason = QStringLiteral("the file is far larger than a project file is; it is no project "
                                "file");
        break;
    }
    // Callers must go by the reason, not by the bytes: a file of zero length is read without a
    // reason, and ReadHeader then reports it as empty.
    return std::move(read.bytes);
}

/// Reads the four texts of a project file; false with the reason when the
/// file does not hold them.
bool ReadHeader(const QByteArray& bytes, const QString& path, ProjectFileHeader& header,
                QString& reason)
{
    if (bytes.isEmpty()) {
        reason = QStringLiteral("the file is empty");
        return false;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Turns both kinds of archive exception into a reason text, so neither leaves this function.
    // After false the header may be partly filled and must not be used.
    try {
        ArchiveReader ar(buffer, path);
        header.Serialize(ar);
    } catch (const ArchiveException& e) {
        reason = e.cause() == ArchiveErrorCause::EndOfFile
                     ? QStringLiteral("the file ends inside its project header; it was cut short "
                                      "or is no project file")
                     : QStringLiteral("the project header is damaged");
        return false;
    } catch (const ArchiveFileError&) {
        reason = buffer.errorString();
        return false;
    }
    return true;
}

// Compares the text alone, ignoring case: "/p/Demo" equals "/p/demo", but a relative and an
// absolute spelling of one file differ.
bool SamePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// An empty folder stays empty; with a slash it would become the root folder.
QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder.append(u'/');
    return folder;
}

} // namespace

CTarnwickDoc::CTarnwickDoc(DocumentFrame* frame, QObject* parent)
    : QObject(parent), m_frame(frame), m_strTitle(UntitledName())
{
}

CTarnwickDoc::~CTarnwickDoc() = default;

// The name is used both as a folder and as a file name, so it must be a single path component:
// "a.b" passes, "a/b" and ".." do not.
bool CTarnwickDoc::IsSafeProjectName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

// Keeps the final slash: "/p/Demo/x" gives "/p/Demo/". A path without a slash gives an empty
// string.
QString CTarnwickDoc::ProjectFolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

void CTarnwickDoc::SetPathName(const QString& path, bool addToMru)
{
    m_strPathName = path;
    if (addToMru && m_frame && !path.isEmpty())
        m_frame->AddToRecentFileList(path);
}

void CTarnwickDoc::SetTitle(const QString& title)
{
    m_strTitle = title;
}

// What the number means depends on the hint: a view index for Row, an entry index for FinderEntry.
void CTarnwickDoc::UpdateAllViews(ViewUpdateHint hint, qint64 number)
{
    Q_EMIT viewsUpdated(hint, number);
}

QString CTarnwickDoc::GetProjectName() const
{
    return m_strProjectName.isEmpty() ? UntitledName() : m_strProjectName;
}

// Name Demo in folder /p gives /p/Demo/Demo plus the extension; an empty folder means the data
// store. The result is empty when the name cannot be used. Unless noCreate is set, a given folder
// gets its project subfolder made on the way, so mere questions about a path should set it.
QString CTarnwickDoc::GetProjectFilePath(const QString& name, const QString& folder,
                                         bool noCreate) const
{
    QString path;
    if (folder.isEmpty()) {
        path = GetDataSubfolder(name);
        if (path.isEmpty())
            return QString();
    } else {
        path = WithSlash(folder);
        if (!name.isEmpty()) {
            if (!IsSafeProjectName(name))
                return QString();
            path += name;
            if (!noCreate && !QFileInfo::exists(path))
                QDir().mkpath(path);
            path.append(u'/');
        }
    }
    return path + name + DefaultExtension();
}

// Goes by the name, so a project that really bears the untitled name, in any letter case, counts
// as unnamed too.
bool CTarnwickDoc::isNamed() const
{
    return GetProjectName().compare(UntitledName(), Qt::CaseInsensitive) != 0;
}

QString CTarnwickDoc::currentProjectPath() const
{
    return m_strPathName.isEmpty() ? GetProjectFilePath(m_strProjectName, QString(), false)
                                   : m_strPathName;
}

// True means refused and already reported. NewProject and SaveProjectAs join the two refusals with
// ||, so the user sees one message at most.
bool CTarnwickDoc::refuseUnsafeName(const QString& name) const
{
    if (IsSafeProjectName(name))
        return false;
    ShowMessage(QStringLiteral("Invalid or empty project name"));
    return true;
}

// Lengths are counted in encoded bytes, not characters: in UTF-8 a name of 200 letters "ä" takes
// 400 bytes. An empty result means the name fits.
QString CTarnwickDoc::WhyNameDoesNotFit(const QString& name, const QString& folder)
{
    const QString base = folder.isEmpty() ? GetDataDirectory() : WithSlash(folder);
    const QByteArray encodedBase = QFile::encodeName(base);
    const QByteArray fileName = QFile::encodeName(name + DefaultExtension());
    long nameMax = ::pathconf(encodedBase.constData(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no fixed limit or the folder cannot be asked, for example
    // because it does not exist yet; the constant then takes over.
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (fileName.size() > nameMax)
        return QStringLiteral("The name is too long for the file system: the project file name "
                              "would take %1 bytes, and a file name may take at most %2.")
            .arg(fileName.size())
            .arg(nameMax);
    // Base, project folder, slash and file name. With base "/p/", name "Demo" and an extension of
    // four bytes that is 3 + 4 + 1 + 8 = 16.
    const qsizetype pathBytes =
        encodedBase.size() + QFile::encodeName(name).size() + 1 + fileName.size();
    long pathMax = ::pathconf(encodedBase.constData(), _PC_PATH_MAX);
    if (pathMax <= 0)
        pathMax = PATH_MAX;
    // The path limit includes the closing null byte, so a path of exactly that length is already
    // too long; the name limit above does not include it.
    if (pathBytes >= pathMax)
        return QStringLiteral("The path of the project file would be too long for the file "
                              "system: %1 bytes, and a path may take fewer than %2.")
            .arg(pathBytes)
            .arg(pathMax);
    return QString();
}

bool CTarnwickDoc::refuseUnfitName(const QString& name, const QString& folder) const
{
    const QString why = WhyNameDoesNotFit(name, folder);
    if (why.isEmpty())
        return false;
    // The name itself may be as long as the reason; its start is enough.
    constexpr qsizetype kShown = 60;
    const QString shown =
        name.size() > kShown ? name.left(kShown) + QStringLiteral("\u2026") : name;
    ShowMessage(QStringLiteral("A project cannot be named \"%1\".\n\n%2\n\nNothing was changed.")
                    .arg(shown, why));
    return true;
}

// Asks no save question; the caller has to do that first. The members are cleared before
// ReplaceProject, so receivers of its signal find no old path or name.
bool CTarnwickDoc::OnNewDocument()
{
    m_lock.unlock();
    m_strPathName.clear();
    m_strProjectName.clear();
    m_strExtraText.clear();
    m_strTitle = UntitledName();
    SetModifiedFlag(false);
    ReplaceProject();
    return true;
}

// The reset comes before the signal, so receivers read the data of the new state.
void CTarnwickDoc::ReplaceProject()
{
    ResetProject();
    Q_EMIT projectReplaced();
}

bool CTarnwickDoc::OpenDocumentFile(const QString& path)
{
    if (!path.isEmpty() && SamePath(path, m_strPathName))
        return true;
    // Until SetPathName below, m_strPathName still holds the old project's path, so everything
    // that runs inside OnOpenDocument must use its path argument.
    ProjectLock taken;
    if (!claimProject(path, taken))
        return false;
    if (!OnOpenDocument(path))
        return false;
    keepLock(taken);
    SetPathName(path, true);
    return true;
}

// True does not always mean that a lock was taken: with an empty path, or a file in the folder
// this document has locked already, the taken lock stays unlocked. False has been reported to the
// user.
bool CTarnwickDoc::claimProject(const QString& path, ProjectLock& taken) const
{
    if (path.isEmpty() ||
        (m_lock.isLocked() && QDir(QFileInfo(path).absolutePath()) == QDir(m_lock.folder())))
        return true;
    QString holder;
    if (taken.lock(path, &holder))
        return true;
    ShowMessage(QStringLiteral("The project \"%1\" is open in another Kestrava window (%2).\n\n"
                               "It is left alone here, so that neither window overwrites the "
                               "other's changes.")
                    .arg(QFileInfo(path).completeBaseName(), holder));
    return false;
}

void CTarnwickDoc::keepLock(ProjectLock& taken)
{
    // An unlocked object means that the present lock still covers the project; moving it in would
    // lose that lock.
    if (taken.isLocked())
        m_lock = std::move(taken);
}

bool CTarnwickDoc::OnOpenDocument(const QString& path)
{
    // Everything is read before anything of the open project changes, so
    // that a file that cannot be read leaves it as it was.
    QString failure;
    const QByteArray bytes = ReadProjectFile(path, failure);
    if (!failure.isEmpty()) {
        reportUnreadable(path, DescribeFailure(path, failure));
        return false;
    }
    ProjectFileHeader header;
    if (!ReadHeader(bytes, path, header, failure)) {
        reportUnreadable(path, DescribeFailure(path, failure));
        return false;
    }
    // False with an empty failure text refuses the file without a further message.
    if (!ReadProjectData(path, failure)) {
        if (!failure.isEmpty())
            reportUnreadable(path, failure);
        return false;
    }

    // From here on nothing returns false. Name and extra text are set before LoadProjectData,
    // whose signal receivers may ask for them.
    m_strSignature = header.signature;
    // A name that could lead out of the data store is not used in paths.
    m_strProjectName = IsSafeProjectName(header.projectName) ? header.projectName
                                                             : QFileInfo(path).completeBaseName();
    m_strExtraText = header.extraText;
    LoadProjectData(path);
    if (m_frame)
        m_frame->OnRefreshHint(DocumentFrame::RefreshAll);
    WriteProfileString(QStringLiteral("Settings"), QStringLiteral("Current project"),
                       GetProjectName());
    SetTitle(GetProjectName());
    // Comes after the load, so changes marked while loading do not count as edits by the user.
    SetModifiedFlag(false);
    return true;
}

void CTarnwickDoc::reportUnreadable(const QString& path, const QString& failure) const
{
    const QString message =
        QStringLiteral("The project \"%1\" could not be opened.\n\n%2\n\nThe open project "
                       "stays as it was.")
            .arg(QFileInfo(path).completeBaseName(), failure);
    if (m_frame)
        m_frame->ReportUnreadableProject(path, message);
    else
        ShowMessage(message);
}

// The header goes through QSaveFile, which writes to a temporary file and replaces the old one
// only on commit, so a failed write keeps the old file.
bool CTarnwickDoc::OnSaveDocument(const QString& path)
{
    ProjectFileHeader header;
    header.signature = ProjectFileHeader::CurrentSignature();
    header.dataDirectory = GetDataDirectory();
    // An unnamed project is stored with an empty name; on opening, that name fails the check and
    // the file's base name is used.
    header.projectName = m_strProjectName;
    header.extraText = m_strExtraText;

    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        try {
            ArchiveWriter ar(file, path);
            header.Serialize(ar);
            ar.flush();
        } catch (const ArchiveFileError&) {
            written = false;
        }
    }
    if (!written || !CommitWholeSave(file)) {
        // The error text is fetched before cancelWriting, while it still tells why the write
        // failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        ReportSaveFailure(DescribeFailure(path, reason));
        return false;
    }
    m_strSignature = header.signature;

    QString failure;
    // By now the header file has been replaced. If the data fails, the document stays modified, so
    // the user is asked again.
    if (!SaveProjectData(path, failure)) {
        ReportSaveFailure(failure);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CTarnwickDoc::SaveModified()
{
    bool declined = false;
    return askToSave(declined);
}

// True means the caller may go on: nothing was modified, the save succeeded, or the user said no.
// Cancel and a failed save give false. The declined mark lets OpenAfterSaveQuestion restore the
// modified flag that "no" clears here.
bool CTarnwickDoc::askToSave(bool& declined)
{
    declined = false;
    if (!IsModified())
        return true;
    const QString name = m_strTitle.isEmpty() ? UntitledName() : m_strTitle;
    const MessageAnswer answer = UiServices::prompter().showMessage(
        QStringLiteral("Save changes to %1?").arg(name), QString(), MessageButtons::YesNoCancel,
        MessageIcon::Warning);
    if (answer == MessageAnswer::Yes)
        return DoFileSave();
    if (answer == MessageAnswer::No) {
        // The same changes are not asked about again.
        SetModifiedFlag(false);
        declined = true;
        return true;
    }
    return false;
}

// A project with no path, or whose file is gone or cannot be written, goes to the save-as dialog
// of the frame; without a frame the save fails.
bool CTarnwickDoc::DoFileSave()
{
    const QFileInfo info(m_strPathName);
    if (m_strPathName.isEmpty() || !info.isFile() || !info.isWritable())
        return m_frame ? m_frame->SaveProjectAs() : false;
    return DoSave(m_strPathName, true);
}

// Without replace the file is written, but path and lock stay those of the present project.
bool CTarnwickDoc::DoSave(const QString& path, bool replace)
{
    if (path.isEmpty())
        return m_frame ? m_frame->SaveProjectAs() : false;
    ProjectLock taken;
    if (!claimProject(path, taken))
        return false;
    if (!OnSaveDocument(path))
        return false;
    if (replace) {
        keepLock(taken);
        SetPathName(path, true);
    }
    return true;
}

bool CTarnwickDoc::OpenProjectByName(const QString& name, const QString& folder)
{
    const QString path = GetProjectFilePath(name, folder, true);
    if (path.isEmpty())
        return false;
    return OpenAfterSaveQuestion(path);
}

bool CTarnwickDoc::OpenAfterSaveQuestion(const QString& path)
{
    // The open project's own file is not read again, so nothing is lost.
    if (!path.isEmpty() && SamePath(path, m_strPathName))
        return true;
    bool declined = false;
    if (!askToSave(declined))
        return false;
    if (OpenDocumentFile(path))
        return true;
    // The project stays open: the changes the user let go for the switch
    // are still unsaved, and closing must ask about them again.
    if (declined)
        SetModifiedFlag(true);
    return false;
}

// All checks, the save question and the lock come before ReplaceProject, so each early return
// leaves the open project in place.
bool CTarnwickDoc::NewProject(const QString& name, const QString& folder)
{
    if (name.isEmpty() || refuseUnsafeName(name) || refuseUnfitName(name, folder))
        return false;
    if (isNamed()) {
        if (SamePath(currentProjectPath(), GetProjectFilePath(name, folder, false))) {
            ShowMessage(QStringLiteral("Please specify a name that is different from the "
                                       "currently loaded project name."),
                        MessageIcon::Information);
            return false;
        }
        // Cancelling the question, or a failed save, keeps the open project.
        if (!SaveModified())
            return false;
    }
    const QString path = GetProjectFilePath(name, folder, false);
    ProjectLock taken;
    if (!claimProject(path, taken))
        return false;
    keepLock(taken);
    ReplaceProject();
    m_strProjectName = name;
    // Lock and path are in place before the first save, so the claim inside DoSave finds its own
    // folder locked and does not try for a second lock.
    SetPathName(path, true);
    SetTitle(name);
    // A failed first save was reported; the new project is open all the same.
    DoSave(path, true);
    OnProjectCreated(path);
    UpdateAllViews(ViewUpdateHint::All);
    return true;
}

bool CTarnwickDoc::SaveProjectAs(const QString& name, const QString& folder)
{
    if (name.isEmpty() || refuseUnsafeName(name) || refuseUnfitName(name, folder))
        return false;
    QString oldPath;
    // For an unnamed project oldPath stays empty, and the copy step below is skipped.
    if (isNamed()) {
        oldPath = currentProjectPath();
        if (SamePath(GetProjectFilePath(name, folder, true), oldPath))
            return DoSave(oldPath, true);
    }
    // Asked with noCreate, and before the call for newPath, which may make the folder; otherwise a
    // folder made just now would look like an old one and stay behind after a failure.
    const QString projectFolder = ProjectFolderOf(GetProjectFilePath(name, folder, true));
    const bool folderExisted = QFileInfo::exists(projectFolder);
    const QString newPath = GetProjectFilePath(name, folder, false);
    ProjectLock taken;
    if (!claimProject(newPath, taken))
        return false;
    // The project takes the new name only once it stands under it: until
    // then its name, path, title and lock stay, and a failure leaves them.
    const QString oldName = m_strProjectName;
    m_strProjectName = name; // the project file carries it
    const bool saved = OnSaveDocument(newPath);
    const bool copied = saved && (oldPath.isEmpty() || CopyProjectData(oldPath, newPath));
    if (!copied) {
        // OnSaveDocument reports its own failures, so only a failed copy needs a message here.
        if (saved)
            ShowMessage(QStringLiteral("Error saving file."));
        m_strProjectName = oldName;
        // The lock belongs to the folder that may be removed next, so it is released first.
        taken.unlock();
        // A folder made for the name just now goes again, with what the
        // failed save left in it.
        if (!folderExisted)
            QDir(projectFolder).removeRecursively();
        return false;
    }
    keepLock(taken);
    SetPathName(newPath, true);
    SetTitle(name);
    UpdateAllViews(ViewUpdateHint::All);
    return true;
}

bool CTarnwickDoc::OnProjectCreated(const QString&)
{
    return true;
}

bool CTarnwickDoc::CopyProjectData(const QString&, const QString&)
{
    return true;
}

// Runs while the old project is still open, so it must not change the project; what it reads takes
// effect in LoadProjectData.
bool CTarnwickDoc::ReadProjectData(const QString&, QString&)
{
    return true;
}

// Whatever takes the place of this step also has to reset the old data and send projectReplaced,
// because OnOpenDocument does neither itself.
bool CTarnwickDoc::LoadProjectData(const QString&)
{
    ReplaceProject();
    return true;
}

bool CTarnwickDoc::SaveProjectData(const QString&, QString&)
{
    return true;
}

bool CTarnwickDoc::ResetProject()
{
    return true;
}

void CTarnwickDoc::ReportSaveFailure(const QString& failure)
{
    ShowMessage(QStringLiteral("Error saving file.\n\n%1").arg(failure));
}

// Worded to follow the path and colon that DescribeFailure puts in front.
QString CTarnwickDoc::NotAPlainFileReason()
{
    return QStringLiteral("it is not a file but a pipe, a device or a folder");
}

QString CTarnwickDoc::DescribeFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}
