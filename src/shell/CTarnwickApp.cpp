/*
 * Brings the application up, opens projects for it and shuts it down. InitInstance reads the
 * command line and the recent files, gets a template and lets processShellCommand build the
 * document and the frame; then it shows the window and may reload the last project. Projects named
 * on the command line, picked from the recent list or the file dialog, or dropped on the frame go
 * through OpenDocumentFile, which keeps the recent list and the title in step. ExitInstance ends
 * the network work, and the destructor takes the frame and the document apart.
 */
#include "shell/CTarnwickApp.h"

#include "foundation/CHttpGetArray.h"
#include "lookup/NetworkJobLists.h"
#include "platform/FileDialogs.h"
#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "platform/RegistryProfile.h"
#include "platform/UiServices.h"
#include "platform/MessagePrompter.h"
#include "shell/CSingleDocTemplate.h"
#include "shell/CSplashFactory.h"
#include "shell/CTarnwickFrame.h"
#include "shell/CommandRegistry.h"
#include "shell/FrameCommand.h"
#include "shell/FrameListServices.h"
#include "shell/FrameMessageHub.h"
#include "shell/ProjectDocument.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// A QPointer, so instance() turns null by itself once the application object is destroyed.
QPointer<CTarnwickApp>& appSlot()
{
    static QPointer<CTarnwickApp> app;
    return app;
}

} // namespace

CTarnwickApp::CTarnwickApp(QObject* parent)
    : QObject(parent), m_hub(std::make_unique<FrameMessageHub>())
{
    appSlot() = this;
}

// The global registrations are cleared just when they still point at this object's frame and
// services, so a successor's stay in place. The frame goes before the document because it holds a
// plain pointer to it.
CTarnwickApp::~CTarnwickApp()
{
    m_hub->close();
    if (CTarnwickFrame::mainFrame() == m_frame.get())
        CTarnwickFrame::setMainFrame(nullptr);
    if (ListFrameServices::current() == m_listServices.get())
        ListFrameServices::install(nullptr);
    m_frame.reset();
    m_document.reset();
}

CTarnwickApp* CTarnwickApp::instance()
{
    return appSlot().data();
}

// Neither default factory supplies a template, so InitInstance returns false without a message
// unless a subclass overrides one of them.
std::unique_ptr<CSingleDocTemplate> CTarnwickApp::CreateDocTemplate()
{
    return nullptr;
}

std::unique_ptr<CSingleDocTemplate> CTarnwickApp::CreateDocTemplate2()
{
    return nullptr;
}

std::shared_ptr<WorkerMailbox> CTarnwickApp::workerMailbox() const
{
    return m_hub->mailbox();
}

bool CTarnwickApp::InitInstance(const QStringList& arguments)
{
    m_cmdInfo.Parse(arguments);
    // Closed when the main window is up, or by its destructor on any early
    // return.
    CSplashFactory splash;
    if (!splash.Create()) {
        UiServices::prompter().showMessage(tr("Failed to create splash screen"), QString(),
                                           MessageButtons::Ok, MessageIcon::Error);
        return false;
    }
    // Must come before a project is opened: AddToRecentFileList writes the list back, and an
    // unread list would replace the stored entries.
    m_recentFiles.ReadList();
    m_template = CreateDocTemplate();
    if (!m_template)
        m_template = CreateDocTemplate2();
    if (!m_template)
        return false;
    if (!processShellCommand())
        return false;
    m_frame->show();
    splash.Destroy(m_frame.get());
    AutoLoadLastProject();
    // updateInt gives back the raised value, hence the minus 1: a stored 4 becomes 5 and
    // m_runCount is 4; with nothing stored it is 0. A failed start returns earlier and is not
    // counted.
    m_runCount =
        ProfileRegistry::application()->updateInt(kSettingsSection, QStringLiteral("Run Count"), 0,
                                                  [](int n) { return n + 1; }) -
        1;
    return true;
}

// Handlers and the file opener are set before Create builds the menus; the hub and the list
// services get the frame once Create has succeeded. A command-line project that cannot be opened
// makes this return false and ends the start, whereas the result of the automatic load is ignored.
bool CTarnwickApp::processShellCommand()
{
    m_document = m_template->createDocument();
    m_frame = m_template->createFrame();
    m_frame->SetActiveDocument(m_document.get());
    m_frame->SetWorkerMailbox(m_hub->mailbox());
    m_frame->SetOpenDocumentFile([this](const QString& path) { return OpenDocumentFile(path); });
    CommandRegistry& commands = m_frame->commands();
    commands.setHandler(CommandId(FrameCommand::FileNew), [this] { OnFileNew(); });
    commands.setHandler(CommandId(FrameCommand::FileOpen), [this] { OnFileOpen(); });
    registerRecentFileCommands(commands);
    CTarnwickFrame::CreateOptions options;
    options.skipCommandBarState = m_cmdInfo.skipCommandBarState;
    options.skipPaneLayout = m_cmdInfo.skipPaneLayout;
    if (!m_frame->Create(options))
        return false;
    CTarnwickFrame::setMainFrame(m_frame.get());
    m_hub->attach(m_frame.get());
    m_listServices = std::make_unique<FrameListServices>(m_frame.get());
    ListFrameServices::install(m_listServices.get());
    if (!m_cmdInfo.fileName.isEmpty())
        return OpenDocumentFile(m_cmdInfo.fileName);
    return true;
}

void CTarnwickApp::registerRecentFileCommands(CommandRegistry& commands)
{
    for (int i = 0; i < kRecentFileCount; ++i) {
        const int id = CommandId(FrameCommand::RecentFile1) + i;
        commands.setHandler(id, [this, i] { OnOpenRecentFile(i); });
        commands.setUpdateHandler(id, [this, i](QAction& entry) {
            const QString path = m_recentFiles.at(i);
            // An empty list still shows where its entries will be.
            entry.setVisible(i == 0 || !path.isEmpty());
            entry.setEnabled(!path.isEmpty());
            // The path goes in with the last arg(), so a "%1" inside it is left alone. Doubled
            // ampersands are shown as text and do not mark a shortcut letter: "/home/R&D.Kvsa" as
            // the first entry becomes "&1 /home/R&&D.Kvsa".
            entry.setText(path.isEmpty() ? tr("Recent File")
                                         : QStringLiteral("&%1 %2").arg(i + 1).arg(
                                               QDir::toNativeSeparators(path).replace(
                                                   QLatin1Char('&'), QStringLiteral("&&"))));
        });
    }
}

void CTarnwickApp::OnOpenRecentFile(int index)
{
    // A copy, since the entry is removed below while the message still names the file.
    const QString path = m_recentFiles.at(index);
    if (path.isEmpty() || !m_document)
        return;
    if (!QFileInfo::exists(path)) {
        m_recentFiles.Remove(path);
        m_recentFiles.WriteList();
        if (m_frame)
            m_frame->commands().requestUpdate();
        UiServices::prompter().showMessage(
            tr("The project file\n%1\nno longer exists. It has been removed from the list "
               "of recent projects.")
                .arg(QDir::toNativeSeparators(path)),
            QString(), MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    OpenDocumentFile(path);
}

void CTarnwickApp::ReportUnreadableProject(const QString& path, const QString& message)
{
    QString text = message;
    const QString listed = QFileInfo(path).absoluteFilePath();
    // Both sides are made absolute, so a relative path still finds its entry. The loop ends at the
    // first match, as a removal shifts the entries behind it.
    for (int i = 0; i < m_recentFiles.count(); ++i) {
        if (QFileInfo(m_recentFiles.at(i)).absoluteFilePath() != listed)
            continue;
        m_recentFiles.Remove(m_recentFiles.at(i));
        m_recentFiles.WriteList();
        if (m_frame)
            m_frame->commands().requestUpdate();
        text += tr("\n\nIt has been removed from the list of recent projects.");
        break;
    }
    UiServices::prompter().showMessage(text, QString(), MessageButtons::Ok, MessageIcon::Warning);
}

void CTarnwickApp::AutoLoadLastProject()
{
    // A file named on the command line is already open by now, and loading the last project would
    // replace it.
    if (m_cmdInfo.noAutoLoad || !m_cmdInfo.fileName.isEmpty())
        m_noAutoLoad = true;
    const int enabled = GetProfileInt(kSettingsSection, QStringLiteral("Enable Auto DocLoad"), 1);
    if (m_noAutoLoad || enabled == 0)
        return;
    const QString last =
        GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"));
    // A project that is gone is skipped without a word.
    if (!last.isEmpty() && QFileInfo::exists(last))
        OpenDocumentFile(last);
}

// The recent list and the title are touched after a successful read, so a project that fails to
// open is not listed here. QFileInfo compares locations, so a relative spelling of the open file
// also counts as the same project.
bool CTarnwickApp::OpenDocumentFile(const QString& path)
{
    if (!m_document || path.isEmpty())
        return false;
    // The open project is not read again: its rows, the user's pick and
    // unsaved changes stay.
    if (!m_document->pathName().isEmpty() && QFileInfo(path) == QFileInfo(m_document->pathName()))
        return true;
    if (!m_document->openFile(path))
        return false;
    AddToRecentFileList(path);
    if (m_frame) {
        m_frame->UpdateFrameTitle();
        m_frame->InitialUpdateFrame();
    }
    return true;
}

void CTarnwickApp::AddToRecentFileList(const QString& path)
{
    if (path.isEmpty())
        return;
    m_recentFiles.Add(QFileInfo(path).absoluteFilePath());
    m_recentFiles.WriteList();
    if (m_frame)
        m_frame->commands().requestUpdate();
}

void CTarnwickApp::OnFileNew()
{
    if (m_frame)
        m_frame->PostCommand(CommandId(FrameCommand::NewProject));
}

void CTarnwickApp::OnFileOpen()
{
    // Read at each call, so a changed setting works without a restart. Zero, the default, leaves
    // the choice of project to the frame's OpenProject command.
    if (GetProfileInt(kSettingsSection, QStringLiteral("Allow Full Project Browsing"), 0) != 0) {
        const QString path = UiServices::fileDialogs().openFileName(
            tr("Open"), QString(), m_template ? m_template->fileDialogFilter() : QString());
        if (!path.isEmpty())
            OpenDocumentFile(path);
        return;
    }
    if (m_frame)
        m_frame->PostCommand(CommandId(FrameCommand::OpenProject));
}

int CTarnwickApp::ExitInstance()
{
    // Results that arrive from now on only free their jobs; then the jobs
    // still running are cancelled and waited for before anything they use
    // goes away.
    m_hub->close();
    m_recentFiles.WriteList();
    NetworkJobLists::instance().shutDown(std::chrono::seconds(5));
    theHttpGetArray.shutDown();
    return 0;
}
