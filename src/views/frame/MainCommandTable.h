#pragma once

#include <span>

/// When a command of the main frame is enabled. Every command of the frame's
/// menus, bars and context menus has its rule in MainCommandTable(), and
/// CMainFrame::isEnabledByRule is the one place that reads them.
enum class CommandRule
{
    /// Always enabled.
    Always,
    /// At least one row of the domain list is selected.
    Sel,
    /// Exactly one row is selected.
    One,
    /// More than one row is selected.
    Many,
    /// The domain list shows at least one row.
    Rows,
    /// The project's domain table has rows, whether or not the list shows
    /// any.
    Table,
    /// Lookups are queued.
    Queue,
    /// Lookups are queued or running: stopping all of them also stops the
    /// running ones.
    QueueOrRunning,
    /// A project is open.
    Doc,
    /// The change log file exists.
    ChangeLog,
    /// The domain list's own command: it runs in the list from every bar, as
    /// from the list's context menu, and takes the list's rule
    /// (CDomainListView::IsCommandEnabled).
    List,
};

/// The menus that hold commands of this table; "&Edit" and "&Manager" stand
/// between "&File" and "&View".
enum class CommandMenu
{
    NoEntry,
    Edit,
    Manager,
    Lookups,
    Help,
};

/// One command of the main frame: its enable rule and where a person finds
/// it (the menu text is empty for a command without an entry or whose
/// control names it).
struct MainCommand
{
    int id;
    CommandRule rule;
    CommandMenu menu;
    const char* text;
};

/// The commands of the main frame's menus, toolbars, ribbon and context
/// menus other than the project, view and pane commands, which are always
/// enabled.
std::span<const MainCommand> MainCommandTable();
