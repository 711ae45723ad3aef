#pragma once

#include "shell/CRecentFileList.h"
#include "shell/CTWCommandLineInfo.h"
#include "shell/FrameCommand.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CSingleDocTemplate;
class CommandRegistry;
class CTarnwickFrame;
class FrameListServices;
class FrameMessageHub;
class ProjectDocument;
class WorkerMailbox;

/// The framework's application object: the start-up sequence (command line,
/// document template, main frame, the last project, the run count), the
/// application's File New and File Open, and shut-down. It lives on the
/// user-interface thread next to the QApplication.
class CTarnwickApp : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CTarnwickApp)

public:
    explicit CTarnwickApp(QObject* parent = nullptr);
    ~CTarnwickApp() override;

    /// The application object of the process; null when there is none.
    static CTarnwickApp* instance();

    /// The start-up sequence; false when the program cannot come up.
    /// `arguments` exclude the program name.
    virtual bool InitInstance(const QStringList& arguments);
    virtual int ExitInstance();
    /// The document template; none by default.
    virtual std::unique_ptr<CSingleDocTemplate> CreateDocTemplate();
    /// A second factory asked when the first gives none.
    virtual std::unique_ptr<CSingleDocTemplate> CreateDocTemplate2();

    /// Opens the most recent project unless the command line or the
    /// settings say not to.
    void AutoLoadLastProject();
    /// Opens a project file into the document, after the save question, and
    /// lists it as most recent. The open project's own file is not read
    /// again. False when nothing was opened: the open project and what the
    /// window shows of it stay as they were.
    bool OpenDocumentFile(const QString& path);
    void OnFileNew();
    void OnFileOpen();
    /// Opens the project of a recent-file entry (0 is the newest). An entry
    /// whose file is gone is removed, and the user is told.
    void OnOpenRecentFile(int index);
    /// Shows why a project file could not be opened; a recent-file entry of
    /// that file is removed, since it would fail again, and the message says
    /// so.
    void ReportUnreadableProject(const QString& path, const QString& message);

    CTarnwickFrame* mainFrame() const { return m_frame.get(); }
    ProjectDocument* document() const { return m_document.get(); }
    const CTWCommandLineInfo& commandLine() const { return m_cmdInfo; }
    bool noAutoLoad() const { return m_noAutoLoad; }
    /// "Run Count" as it was before this start.
    int runCount() const { return m_runCount; }
    CRecentFileList& recentFiles() { return m_recentFiles; }
    /// Puts the project file at the top of the recent files and writes the
    /// list at once, so another start (or a crash) finds it.
    void AddToRecentFileList(const QString& path);
    /// Where workers post their results.
    std::shared_ptr<WorkerMailbox> workerMailbox() const;

private:
    bool processShellCommand();
    void registerRecentFileCommands(CommandRegistry& commands);

    bool m_noAutoLoad = false;
    int m_runCount = 0;
    CTWCommandLineInfo m_cmdInfo;
    CRecentFileList m_recentFiles{kRecentFileCount}; // as many as the File menu shows
    std::unique_ptr<FrameMessageHub> m_hub;
    std::unique_ptr<CSingleDocTemplate> m_template;
    // The frame refers to the document: it goes first.
    std::unique_ptr<ProjectDocument> m_document;
    std::unique_ptr<CTarnwickFrame> m_frame;
    std::unique_ptr<FrameListServices> m_listServices;
};
