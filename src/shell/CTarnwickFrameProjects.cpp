// The frame's project commands: new, open and save as by project name in the
// data store, and the choice of the data store itself.

#include "shell/CTarnwickFrame.h"

#include "foundation/FileChoosers.h"
#include "foundation/Folders.h"
#include "foundation/HiddenText.h"
#include "foundation/TextHelpers.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "shell/ProjectDocument.h"
#include "shell/WidgetProjectDialogs.h"
#include "uikit/list/CXTListViewEx.h"

#include <QDir>

namespace {

// Keep this in lower case: ListProjects compares it with a title that it has already turned to
// lower case.
const QString kProjectExtension = QStringLiteral(".kvsa");

/// The question shown before the data store is changed, as rich text with
/// the folder escaped.
QString dataStoreQuestion(const QString& folder)
{
    // The folder lands in the middle of rich text, so it is escaped first; otherwise a & or < in
    // its name would be read as markup.
    return QStringLiteral("<p><b>Specify a base store path for saving all the projects!</b></p>"
                          "<p>The software uses multiple files to save projects and will create a "
                          "new<br>directory within the <span style=\"color:red\">base store "
                          "path</span> for each new project.<br><br>Use this option <b><span "
                          "style=\"color:red\">just once</span></b> and permanently set a "
                          "directory where all<br>projects get saved to. After that, simply backup "
                          "this directory and all it's<br>sub-directories whenever you want to "
                          "archive the projects. Currently it is set to<br><br><b>") +
           folder.toHtmlEscaped() +
           QStringLiteral("</b><br><br>Do you wish to change the above <b>base store path</b> "
                          "now?</p>");
}

/// True when the folder holds a project file named after the project; the
/// extension's letter case does not matter.
bool hasProjectFile(const QString& dataFolder, const QString& name)
{
    // The name is appended directly, so dataFolder has to end in a slash. A folder that does not
    // exist lists no files and gives false.
    const QDir dir(dataFolder + name);
    const QString wanted = name + kProjectExtension;
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden)) {
        // Equal length, start and ending together mean that the file is exactly the name plus the
        // extension. For a project shop, shop.KVSA passes with 9 characters while shop2.kvsa fails
        // with 10. The name part must match in letter case.
        if (file.size() == wanted.size() && file.startsWith(name) &&
            file.endsWith(kProjectExtension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

// Gives true only after the document was saved under the new name. Without a document, after a
// cancelled question or a failed save it gives false and skips the refresh.
bool CTarnwickFrame::SaveProjectAs()
{
    if (!m_document)
        return false;
    QStringList projects;
    ListProjects(projects);
    const std::optional<QString> name = projectDialogs().askProjectName(projects);
    if (!name)
        return false;
    // A project that was not saved under the name keeps what it was.
    if (!m_document->saveProjectAs(*name, GetDataDirectory()))
        return false;
    UpdateFrameTitle();
    OnRefreshHint(-1);
    return true;
}

void CTarnwickFrame::OnNewProject()
{
    if (!m_document)
        return;
    QStringList projects;
    ListProjects(projects);
    const std::optional<QString> name = projectDialogs().askProjectName(projects);
    // Nothing made leaves the user's pick and what the window shows of it.
    if (!name || !m_document->newProject(*name, GetDataDirectory()))
        return;
    // Reached only once the new project exists. The list views are set up again here, a step
    // SaveProjectAs does without.
    UpdateFrameTitle();
    InitialUpdateFrame();
    OnRefreshHint(-1);
}

void CTarnwickFrame::OnOpenProject()
{
    if (!m_document)
        return;
    QStringList projects;
    ListProjects(projects);
    const std::optional<int> index = projectDialogs().askProjectToOpen(projects);
    // The index counts within the filtered list that was offered, so it is checked against and
    // looked up in that same list.
    if (!index || *index < 0 || *index >= projects.size())
        return;
    if (m_document->openProjectByName(projects[*index], GetDataDirectory()))
        InitialUpdateFrame();
    // The title is refreshed whether or not the project opened; the views are set up again only on
    // success.
    UpdateFrameTitle();
}

void CTarnwickFrame::InitialUpdateFrame()
{
    if (!m_document)
        return;
    // findChildren searches the whole tree below the frame, so list views nested inside other
    // widgets are reached too.
    for (CXTListViewEx* view : findChildren<CXTListViewEx*>())
        view->OnInitialUpdate();
}

void CTarnwickFrame::OnSetDataStorePath()
{
    // Read before ChooseDataDirectory runs, so that the question and the comparison below both
    // refer to the old folder.
    const QString before = GetDataDirectory();
    if (projectDialogs().askChangeDataStore(dataStoreQuestion(before)) != MessageAnswer::Yes)
        return;
    QString chosen;
    if (!ChooseDataDirectory(chosen) || chosen.isEmpty())
        return;
    // With D:/Store/ as the old folder, a pick of d:/store becomes d:/store/ and compares equal,
    // so no message appears. From here on the text serves only that comparison.
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    if (!EqualsNoCase(chosen, before)) {
        UiServices::prompter().showMessage(
            QStringLiteral("The new directory will be used for all\nfuture projects.\n\n"
                           "This will not affect the existing projects."),
            GetProductTitle(), MessageButtons::Ok, MessageIcon::Information);
    }
}

// Starts from the subfolders of the data store, takes out the open project and then each folder
// without a project file of its own name. The result equals the list's size; without a document or
// a data folder the list is left empty.
int CTarnwickFrame::ListProjects(QStringList& list) const
{
    list.clear();
    if (!m_document)
        return 0;
    const QString folder = GetDataDirectory();
    if (folder.isEmpty() || ListSubfolders(folder, list) == 0)
        return 0;
    // A title such as Shop.KVSA becomes shop, the bare name. As its letter case is lost here, the
    // removal below has to ignore case.
    QString open = m_document->title().toLower();
    if (open.endsWith(kProjectExtension))
        open.chop(kProjectExtension.size());
    RemoveStringNoCase(open, list);
    // Runs from the end because removeAt shifts the later entries down; the indexes still to be
    // visited stay valid. An empty list starts at -1 and skips the loop.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (!hasProjectFile(folder, list[i]))
            list.removeAt(i);
    }
    return int(list.size());
}
