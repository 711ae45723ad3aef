#include "domaindata/CTarnwickDoc.h"

#include "domaindata/DocumentFrame.h"
#include "domaindata/ProjectFileHeader.h"
#include "foundation/ArchiveException.h"
#include "foundation/ArchiveReader.h"
#include "foundation/ArchiveWriter.h"
#include "foundation/Folders.h"
#include "platform/MessagePrompter.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

void ShowMessage(const QString& text, MessageIcon icon = MessageIcon::Warning)
{
    UiServices::prompter().showMessage(text, QString(), MessageButtons::Ok, icon);
}

/// Reads the four texts of a project file; false with the reason when the
/// file does not hold them.
bool ReadHeader(QFile& file, const QString& path, ProjectFileHeader& header, QString& reason)
{
    if (file.size() == 0) {
        reason = QStringLiteral("the file is empty");
        return false;
    }
    try {
        ArchiveReader ar(file, path);
        header.Serialize(ar);
    } catch (const ArchiveException& e) {
        reason = e.cause() == ArchiveErrorCause::EndOfFile
                     ? QStringLiteral("the file ends inside its project header; it was cut short "
                                      "or is no project file")
                     : QStringLiteral("the project header is damaged");
        return false;
    } catch (const ArchiveFileError&) {
        reason = file.errorString();
        return false;
    }
    return true;
}

bool SamePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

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

bool CTarnwickDoc::IsSafeProjectName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(u'\0'));
}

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

void CTarnwickDoc::UpdateAllViews(ViewUpdateHint hint, qint64 number)
{
    Q_EMIT viewsUpdated(hint, number);
}

QString CTarnwickDoc::GetProjectName() const
{
    return m_strProjectName.isEmpty() ? UntitledName() : m_strProjectName;
}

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

bool CTarnwickDoc::isNamed() const
{
    return GetProjectName().compare(UntitledName(), Qt::CaseInsensitive) != 0;
}

QString CTarnwickDoc::currentProjectPath() const
{
    return m_strPathName.isEmpty() ? GetProjectFilePath(m_strProjectName, QString(), false)
                                   : m_strPathName;
}

bool CTarnwickDoc::refuseUnsafeName(const QString& name) const
{
    if (IsSafeProjectName(name))
        return false;
    ShowMessage(QStringLiteral("Invalid or empty project name"));
    return true;
}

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

void CTarnwickDoc::ReplaceProject()
{
    ResetProject();
    Q_EMIT projectReplaced();
}

bool CTarnwickDoc::OpenDocumentFile(const QString& path)
{
    if (!path.isEmpty() && SamePath(path, m_strPathName))
        return true;
    ProjectLock taken;
    if (!claimProject(path, taken))
        return false;
    if (!OnOpenDocument(path))
        return false;
    keepLock(taken);
    SetPathName(path, true);
    return true;
}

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
    if (taken.isLocked())
        m_lock = std::move(taken);
}

bool CTarnwickDoc::OnOpenDocument(const QString& path)
{
    // Everything is read before anything of the open project changes, so
    // that a file that cannot be read leaves it as it was.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportUnreadable(path, DescribeFailure(path, file.errorString()));
        return false;
    }
    ProjectFileHeader header;
    QString failure;
    if (!ReadHeader(file, path, header, failure)) {
        reportUnreadable(path, DescribeFailure(path, failure));
        return false;
    }
    file.close();
    if (!ReadProjectData(path, failure)) {
        reportUnreadable(path, failure);
        return false;
    }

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

bool CTarnwickDoc::OnSaveDocument(const QString& path)
{
    ProjectFileHeader header;
    header.signature = ProjectFileHeader::CurrentSignature();
    header.dataDirectory = GetDataDirectory();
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
    if (!written || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ReportSaveFailure(DescribeFailure(path, reason));
        return false;
    }
    m_strSignature = header.signature;

    QString failure;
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

bool CTarnwickDoc::DoFileSave()
{
    const QFileInfo info(m_strPathName);
    if (m_strPathName.isEmpty() || !info.isFile() || !info.isWritable())
        return m_frame ? m_frame->SaveProjectAs() : false;
    return DoSave(m_strPathName, true);
}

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

bool CTarnwickDoc::NewProject(const QString& name, const QString& folder)
{
    if (name.isEmpty() || refuseUnsafeName(name))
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
    if (name.isEmpty() || refuseUnsafeName(name))
        return false;
    const QString newPath = GetProjectFilePath(name, folder, false);
    QString oldPath;
    if (isNamed()) {
        oldPath = currentProjectPath();
        if (SamePath(newPath, oldPath))
            return DoSave(oldPath, true);
    }
    ProjectLock taken;
    if (!claimProject(newPath, taken))
        return false;
    keepLock(taken);
    m_strProjectName = name;
    SetPathName(newPath, true);
    SetTitle(name);
    const bool saved = DoSave(newPath, true);
    if (!oldPath.isEmpty() && !CopyProjectData(oldPath, newPath)) {
        ShowMessage(QStringLiteral("Error saving file."));
        return false;
    }
    UpdateAllViews(ViewUpdateHint::All);
    return saved;
}

bool CTarnwickDoc::OnProjectCreated(const QString&)
{
    return true;
}

bool CTarnwickDoc::CopyProjectData(const QString&, const QString&)
{
    return true;
}

bool CTarnwickDoc::ReadProjectData(const QString&, QString&)
{
    return true;
}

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

QString CTarnwickDoc::DescribeFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}
