#pragma once

#include <QString>

/// What the project document asks of the main window. The shell implements
/// it; without one (no main window, or a test) the document runs headless.
class DocumentFrame
{
public:
    /// The refresh hints of the frame's panes.
    enum RefreshHint
    {
        RefreshAll = -1,
        RefreshCategories = 130,
        RefreshDomainPad = 132,
        RefreshHelp = 407,
    };

    virtual ~DocumentFrame() = default;

    /// Refreshes the panes named by the hint; the frame's result.
    virtual int OnRefreshHint(int hint) = 0;
    /// Whether any lookup is queued.
    virtual bool IsLookupQueued() const = 0;
    /// Asks the frame to stop all lookups (posted, not run at once).
    virtual void PostStopAllLookups() = 0;
    /// Lets the user save the project under a name; false when cancelled.
    virtual bool SaveProjectAs() = 0;
    /// Puts a project file at the top of the recent-file list.
    virtual void AddToRecentFileList(const QString& path) = 0;
    /// The row index of the automatic lookup's cursor.
    virtual int AutoLookupCursor() const = 0;
    /// Tells the user that a project file could not be opened; `message`
    /// names the file and the reason. The frame also forgets the file as a
    /// recent project.
    virtual void ReportUnreadableProject(const QString& path, const QString& message) = 0;
};
