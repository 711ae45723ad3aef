/*
 * Holds the open project's data and moves it between memory and disk, along with three lists
 * shared by all projects. Opening takes two steps: ReadProjectData reads the files into a separate
 * holder and may question the user, then LoadProjectData moves the holder's contents into the
 * document, so a failed or refused read leaves the open data as it was. The path of a damaged data
 * file is remembered, and the first save over that file copies it aside beforehand. The shared
 * lists go their own way, read by the constructor and written by Shutdown.
 */
#include "domaindata/CKestravaDoc.h"

#include "domaindata/DocumentFrame.h"
#include "domaindata/IgnoredSiteIps.h"
#include "domaindata/KeywordListsFile.h"
#include "domaindata/MessageCollector.h"
#include "domaindata/StringListFile.h"
#include "domaindata/WhoisTextReader.h"
#include "foundation/Folders.h"
#include "foundation/StringListUtils.h"
#include "platform/MessagePrompter.h"
#include "platform/ReleaseFreeHeap.h"
#include "platform/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CKestravaDoc::CKestravaDoc(DocumentFrame* frame, QObject* parent)
    : CTarnwickDoc(frame, parent), m_sideListFolder(GetDataDirectory())
{
    SerializeDomainPad(false);
    SerializeTaggedList(false);
    SerializeIgnoredSiteIps(false);
}

// E-mail jobs still running are shared with their workers (CEmailArray), so
// destroying the document frees none under a thread; no file is written here.
CKestravaDoc::~CKestravaDoc() = default;

bool CKestravaDoc::Shutdown()
{
    // Each list is tried even when an earlier one failed, so one bad file does not cost the user
    // the other two, and the reasons are shown together in a single message.
    QStringList failures;
    QString failure;
    if (!SerializeDomainPad(true, &failure))
        failures << failure;
    if (!SerializeTaggedList(true, &failure))
        failures << failure;
    if (!SerializeIgnoredSiteIps(true, &failure))
        failures << failure;
    if (failures.isEmpty())
        return true;
    ReportSaveFailure(failures.join(u'\n'));
    return false;
}

bool CKestravaDoc::serializeSideList(const QString& fileName, QStringList& list, bool saving,
                                     QString* failure)
{
    if (m_sideListFolder.isEmpty()) {
        if (failure)
            *failure = DescribeFailure(fileName, QStringLiteral("there is no data store folder"));
        return false;
    }
    // Folder and name are joined as they are, so the folder text must already end in a separator.
    const QString path = m_sideListFolder + fileName;
    if (!saving) {
        // A load reports success whatever LoadStringListFile met; once there is a folder, only a
        // write can make this method return false.
        LoadStringListFile(path, list);
        return true;
    }
    const FileSaveResult result = SaveStringListFile(path, list);
    if (!result && failure)
        *failure = DescribeFailure(path, result.error);
    return result.ok;
}

bool CKestravaDoc::SerializeDomainPad(bool saving, QString* failure)
{
    const bool ok = serializeSideList(DomainPadFileName(), m_domainPad, saving, failure);
    // The pad goes through SortUnique after a load only; a save writes the list in its present
    // order.
    if (!saving)
        SortUnique(false, m_domainPad);
    return ok;
}

bool CKestravaDoc::SerializeTaggedList(bool saving, QString* failure)
{
    return serializeSideList(TaggedFileName(), m_taggedList, saving, failure);
}

bool CKestravaDoc::SerializeIgnoredSiteIps(bool saving, QString* failure)
{
    // Works on a copy of the shared list. Saving writes that copy; loading fills it and then puts
    // it in place of the shared list in one step. Without a data store folder the copy goes back
    // unchanged.
    QStringList list = *IgnoredSiteIps::snapshot();
    const bool ok = serializeSideList(SiteIpsFileName(), list, saving, failure);
    if (!saving)
        IgnoredSiteIps::replace(std::move(list));
    return ok;
}

void CKestravaDoc::refreshFrame(int hint)
{
    if (frame())
        frame()->OnRefreshHint(hint);
}

CUndoStringArray& CKestravaDoc::GetKeywordList(const QString& listName)
{
    int index = 0;
    if (!listName.isEmpty()) {
        // A name ending in "C" gives 2, the third list. A lower-case "c" gives 34 and a digit
        // gives a negative number; both fall outside the array and leave index 0, so the returned
        // reference is valid for any name.
        const int letter = listName.back().unicode() - u'A';
        if (letter >= 0 && letter < static_cast<int>(m_keywordLists.size()))
            index = letter;
    }
    return m_keywordLists[static_cast<size_t>(index)];
}

bool CKestravaDoc::GetCellText(int viewIndex, const QString& column, QString& text) const
{
    const auto& view = m_domainData->viewSids();
    if (viewIndex >= 0 && static_cast<size_t>(viewIndex) < view.size()) {
        // The view holds sids, not row numbers, so a view position has to be turned into a sid and
        // then into the row that has it.
        const int row = m_domainData->FindRowBySid(view[static_cast<size_t>(viewIndex)]);
        text = m_domainData->GetString(row, column);
    }
    return !text.isEmpty();
}

QString CKestravaDoc::GetAutoLookupDomain() const
{
    // The cursor counts table rows, not view positions, so it is checked against the row count and
    // used without going through the view. With no frame it is -1 and the result is empty.
    const int cursor = frame() ? frame()->AutoLookupCursor() : -1;
    if (cursor < 0 || cursor >= m_domainData->GetRowCount())
        return QString();
    return m_domainData->GetString(cursor, QStringLiteral("Domain"));
}

QString CKestravaDoc::GetFinderRawWhois(const QString& domain, const QString& fieldName) const
{
    return m_finder.GetFieldText(domain, fieldName);
}

QString CKestravaDoc::GetFinderFieldText(int index, const QString& fieldName) const
{
    return m_finder.GetFieldTextAt(index, fieldName);
}

// Empties the project in place: the table object stays the same one, and its filter, the finder
// list, the keyword lists and the remembered damaged path go back to their starting state. Queued
// lookups are told to stop first. The domain pad, the tagged list and the ignored addresses belong
// to no project and are left alone.
bool CKestravaDoc::ResetProject()
{
    if (frame() && frame()->IsLookupQueued())
        frame()->PostStopAllLookups();
    m_domainData->Reset(true);
    // The next project starts with all its domains shown, as a loaded one
    // does: the group of the one before names nothing in it.
    m_domainData->SetFilter(CBINDomainManagerData::AllDomainsFilter());
    // The reader keeps the last replies of this project's rows with their
    // texts; another project never asks for them.
    if (m_whoisReader)
        m_whoisReader->forgetStoredReplies();
    m_finder.RemoveAll();
    m_keywordLists.fill(CUndoStringArray());
    m_damagedDataPath.clear();
    ReleaseFreeHeap();
    return true;
}

bool CKestravaDoc::OnProjectCreated(const QString&)
{
    refreshFrame(DocumentFrame::RefreshCategories);
    return true;
}

namespace {

/// The faults a load reported, each once, the first few of them.
QString DescribeLoadFaults(const QStringList& faults)
{
    constexpr qsizetype kListed = 3;
    QStringList distinct = faults;
    distinct.removeDuplicates();
    // The count covers repeats, while the list does not. Five faults with four different texts
    // show the first three texts and then "(5 faults in all)"; a single fault gets no count.
    QString text = distinct.mid(0, kListed).join(QLatin1Char('\n'));
    if (faults.size() > 1)
        text += QStringLiteral("\n(%1 faults in all)").arg(faults.size());
    return text;
}

} // namespace

bool CKestravaDoc::askToOpenDamaged(const QString& path, const QString& reason, int rows)
{
    const MessageAnswer answer = UiServices::prompter().showMessage(
        QStringLiteral("The project data could not be read completely.\n\n%1\n%2\n\n%3 could "
                       "be read. The file will be kept as \"%4\" before the project is saved."
                       "\n\nOpen what could be read?")
            .arg(QDir::toNativeSeparators(path), reason,
                 rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows),
                 FileNameFromPath(path) + QStringLiteral(".bak")),
        QString(), MessageButtons::YesNo, MessageIcon::Warning);
    return answer == MessageAnswer::Yes;
}

bool CKestravaDoc::ReadProjectData(const QString& path, QString& failure)
{
    // Dropping an earlier result first means that after a failure LoadProjectData finds no holder
    // and cannot take over another project's data.
    m_readProject.reset();
    auto read = std::make_unique<ReadProject>();
    const QString folder = ProjectFolderOf(path);
    const QString dataPath = folder + DomainDataFileName();
    // Only plain files are read: a named pipe in a data file's place would
    // keep the window waiting for a writer.
    for (const QString& name :
         {DomainDataFileName(), FinderFileName(), KeywordListsFile::FileName()}) {
        const QFileInfo info(folder + name);
        if (!folder.isEmpty() && info.exists() && !info.isFile()) {
            failure = DescribeFailure(info.filePath(), NotAPlainFileReason());
            return false;
        }
    }
    // A project whose data was never written opens empty.
    if (folder.isEmpty() || !QFileInfo::exists(dataPath)) {
        m_readProject = std::move(read);
        return true;
    }
    auto table = std::make_unique<CDomainManagerData>();
    TableLoadResult result;
    QStringList faults;
    {
        // Each fault the load meets is told once, with the question below.
        const MessageCollector collector;
        result = table->LoadFromFile(dataPath);
        faults = collector.texts();
    }
    if (result.status == TableLoadResult::Status::NotOpened) {
        QFile probe(dataPath);
        // The table reports only that opening failed, so the file is opened once more to get the
        // system's reason. If that succeeds, a general text is used.
        failure = DescribeFailure(dataPath, probe.open(QIODevice::ReadOnly)
                                                ? QStringLiteral("the file could not be opened")
                                                : probe.errorString());
        return false;
    }
    // What a damaged file still held is opened when the user wants it; the
    // file itself is kept.
    if (result.status == TableLoadResult::Status::Failed)
        faults << result.error;
    // Faults collected during the load lead to the question even when the load did not end as
    // Failed. The holder is stored in m_readProject only after the user agrees.
    if (!faults.isEmpty()) {
        if (!askToOpenDamaged(dataPath, DescribeLoadFaults(faults), table->GetRowCount())) {
            failure.clear(); // the user said no: nothing more to tell
            return false;
        }
        read->damagedDataPath = dataPath;
    }
    read->table = std::move(table);
    read->finder.LoadFromFile(folder + FinderFileName());
    loadKeywordLists(folder + KeywordListsFile::FileName(), read->keywordLists);
    m_readProject = std::move(read);
    return true;
}

bool CKestravaDoc::LoadProjectData(const QString& path)
{
    // Takes the holder that ReadProjectData left, or reads the files now if there is none. Either
    // way reading is finished before ReplaceProject, so a false return comes while the open
    // project is still intact.
    std::unique_ptr<ReadProject> read = std::move(m_readProject);
    if (!read) {
        QString failure;
        if (!ReadProjectData(path, failure))
            return false;
        read = std::move(m_readProject);
    }
    ReplaceProject();
    // A project whose data was never written stays as the reset left it,
    // empty; the views are told all the same.
    if (read->table) {
        // Alerts of lookups are kept across a project change, as across a reset.
        read->table->alerts() = std::move(m_domainData->alerts());
        m_domainData = std::move(read->table);
        m_finder = std::move(read->finder);
        m_keywordLists = std::move(read->keywordLists);
        // Set after ReplaceProject, since ResetProject clears this path and the next save would
        // then make no backup.
        m_damagedDataPath = read->damagedDataPath;
    }
    // Freed here and not at the end of the method, so that whatever the holder still owns is gone
    // when ReleaseFreeHeap runs.
    read.reset();
    ReleaseFreeHeap();
    refreshFrame(DocumentFrame::RefreshCategories);
    refreshFrame(DocumentFrame::RefreshAll);
    UpdateAllViews(ViewUpdateHint::All);
    return true;
}

bool CKestravaDoc::keepOriginalBeforeSave(const QString& dataPath, QString& failure)
{
    // A backup is needed only when the save would overwrite the very file that loaded with errors.
    // Saving to another folder leaves that file alone, and the path stays remembered for a later
    // save over it.
    if (m_damagedDataPath.isEmpty() ||
        m_damagedDataPath.compare(dataPath, Qt::CaseInsensitive) != 0 ||
        !QFileInfo::exists(dataPath))
        return true;
    const QString backup = dataPath + QStringLiteral(".bak");
    // QFile::copy does not overwrite, so an older backup would make it fail.
    QFile::remove(backup);
    QFile original(dataPath);
    if (!original.copy(backup)) {
        failure = DescribeFailure(
            dataPath, QStringLiteral("the damaged original could not be kept as \"%1\" (%2); it "
                                     "was not overwritten")
                          .arg(FileNameFromPath(backup), original.errorString()));
        return false;
    }
    // Forgetting the path limits the copy to the first save; a second one would replace the
    // damaged original in the backup with the newly written file.
    m_damagedDataPath.clear();
    return true;
}

// Writes the table, the finder list and the keyword lists in that order and stops at the first
// failure, with the reason in `failure`. Files written before the failure stay written. The backup
// comes first, because after the table is saved the original would be gone.
bool CKestravaDoc::SaveProjectData(const QString& path, QString& failure)
{
    const QString folder = ProjectFolderOf(path);
    if (folder.isEmpty()) {
        failure = DescribeFailure(path, QStringLiteral("the project has no folder"));
        return false;
    }
    const QString dataPath = folder + DomainDataFileName();
    if (!keepOriginalBeforeSave(dataPath, failure))
        return false;
    if (!m_domainData->SaveToFile(dataPath)) {
        failure = DescribeFailure(dataPath, QStringLiteral("the file could not be written"));
        return false;
    }
    const QString finderPath = folder + FinderFileName();
    QString reason;
    if (!m_finder.SaveToFile(finderPath, &reason)) {
        failure = DescribeFailure(finderPath, reason);
        return false;
    }
    const QString keywordsPath = folder + KeywordListsFile::FileName();
    if (const FileSaveResult saved = KeywordListsFile::Save(keywordsPath, m_keywordLists); !saved) {
        failure = DescribeFailure(keywordsPath, saved.error);
        return false;
    }
    return true;
}

void CKestravaDoc::loadKeywordLists(const QString& path, std::array<CUndoStringArray, 5>& lists)
{
    // A false result still leaves in `lists` what was read, and opening goes on with it. The copy
    // is made now, during the read, so no path has to be remembered for these lists as is done for
    // the table.
    if (KeywordListsFile::Load(path, lists))
        return;
    // What could not be read is kept beside the project before a save
    // writes the lists that were read.
    const QString backup = path + QStringLiteral(".bak");
    QFile::remove(backup);
    const bool kept = QFile::copy(path, backup);
    const QString name = FileNameFromPath(backup);
    UiServices::prompter().showMessage(
        QStringLiteral("The keyword lists could not be read completely.\n\n%1\n\n%2")
            .arg(DescribeFailure(path, QStringLiteral("the file breaks off or is damaged")),
                 kept ? QStringLiteral("The file was kept as \"%1\"; the lists show what was read.")
                            .arg(name)
                      : QStringLiteral("The file could not be kept as \"%1\": saving the project "
                                       "replaces it with the lists that were read.")
                            .arg(name)),
        QString(), MessageButtons::Ok, MessageIcon::Warning);
}
