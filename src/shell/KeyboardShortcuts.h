#pragma once

class CommandRegistry;
class QWidget;

/// The keyboard shortcuts a person gave the commands, kept in the profile
/// section "Keyboard Shortcuts" (command id = keys in portable text; an
/// empty value is a shortcut taken away). Only what differs from the
/// program's own shortcuts is stored, so a new build's shortcuts reach
/// every command the person left alone.
class KeyboardShortcuts final
{
public:
    /// Notes every action's own shortcut, then puts the saved ones on the
    /// actions and makes every shortcut work anywhere in the window.
    static void Restore(CommandRegistry& commands, QWidget& window);
    /// Writes the shortcuts that differ from the program's own.
    static void Save(const CommandRegistry& commands);
    /// Lets the window run the actions' shortcuts even when no shown menu
    /// or bar holds them.
    static void MakeReachable(const CommandRegistry& commands, QWidget& window);
};
