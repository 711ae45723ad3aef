#pragma once

#include <span>

/// When a command of the main frame is enabled.
enum class CommandRule
{
    /// No rule: the action stays as it is (enabled).
    None,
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
    /// A project is open.
    Doc,
    Always,
};

/// The menus that hold commands of this table; "&Edit" and "&Manager" stand
/// between "&File" and "&View".
enum class CommandMenu
{
    NoEntry,
    Edit,
    Manager,
    Help,
};

/// One command of the main frame: its enable rule and where a person finds
/// it (the menu text is empty for a command without an entry).
struct MainCommand
{
    int id;
    CommandRule rule;
    CommandMenu menu;
    const char* text;
};

/// The commands of the main frame's menus, toolbars and context menus other
/// than the project, view and pane commands.
std::span<const MainCommand> MainCommandTable();
/// The commands that run a lookup command of the lookup engine.
bool IsEngineLookupCommand(int id);
