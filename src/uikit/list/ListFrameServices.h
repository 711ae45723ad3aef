#pragma once

#include <QString>

#include <memory>
#include <optional>

class QMenu;
class QPoint;

/// What the lists need of the main frame and of the dialogs that sit above
/// them. The shell installs its frame here; without one (no main window) the
/// lists use theme 7, show no context menu and send no commands.
class ListFrameServices
{
public:
    virtual ~ListFrameServices() = default;

    /// The frame's control theme number.
    virtual int controlTheme() const = 0;
    /// The first submenu of a menu resource; null when there is none.
    virtual std::unique_ptr<QMenu> loadMenu(int resourceId) = 0;
    /// Shows a list's context menu through the frame's command bars with the
    /// frame as owner, so the chosen command takes the frame's command
    /// routing. False when the frame has no command bars.
    virtual bool showContextMenu(QMenu& menu, const QPoint& globalPos) = 0;
    /// Queues a command for the frame's routing (double clicks).
    virtual void postCommand(int commandId) = 0;
    /// Runs a command through the frame's routing at once (selection commands).
    virtual void sendCommand(int commandId) = 0;
    /// Refreshes the frame's panes and views with a refresh hint.
    virtual void refreshViews(int hint) = 0;
    /// The address of a web search for a keyword; the command names the engine.
    virtual QString webSearchUrl(int engineCommand, const QString& keyword, const QString& country,
                                 int resultCount) = 0;
    /// The colours and font dialog on a section; true when it ended with OK.
    virtual bool runColorsDialog(const QString& section, bool specialRows) = 0;
    /// The column set-up dialog; the chosen spec when it ended with OK. In
    /// copy mode it asks for the columns of a copy, without widths.
    virtual std::optional<QString> runSetupColumnsDialog(const QString& section,
                                                         const QString& currentSpec,
                                                         const QString& catalogue,
                                                         bool copyMode) = 0;

    /// The frame's tab appearance and tab colour numbers for tab views; -1
    /// when there is no main window (the tabs keep their own look).
    virtual int tabAppearance() const;
    virtual int tabColorSet() const;

    /// Installs the frame (null removes it); returns the one installed before.
    static ListFrameServices* install(ListFrameServices* services);
    static ListFrameServices* current();
};

/// The theme lists use when no frame is installed.
inline constexpr int kDefaultControlTheme = 7;
