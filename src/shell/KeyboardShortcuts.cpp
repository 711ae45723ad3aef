/*
 * Keeps changed shortcuts in the profile by comparing each action with the shortcut it had at
 * first, noted as a property on the action. Restore has to run before Save, because Save skips an
 * action without that note. Actions should exist before Restore, which passes over saved ids the
 * registry does not contain.
 */
#include "shell/KeyboardShortcuts.h"

#include "platform/ProfileRegistry.h"
#include "platform/ProfileStore.h"
#include "shell/CommandRegistry.h"
#include "shell/RibbonBar.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

const QString kKeyboardShortcutsSection = QStringLiteral("Keyboard Shortcuts");
constexpr const char* kOwnShortcut = "ownShortcut";

QKeySequence ownShortcut(const QAction* action)
{
    return action->property(kOwnShortcut).value<QKeySequence>();
}

} // namespace

void KeyboardShortcuts::Restore(CommandRegistry& commands, QWidget& window)
{
    // The note is written once only, so a second Restore does not take a person's saved shortcut
    // for the program's own.
    for (QAction* action : commands.actions())
        if (!action->property(kOwnShortcut).isValid())
            action->setProperty(kOwnShortcut, action->shortcut());
    const auto store = ProfileRegistry::application();
    for (const QString& key : store->keyNames(kKeyboardShortcutsSection)) {
        bool ok = false;
        const int id = key.toInt(&ok);
        // A command this build no longer has, or a damaged entry, is skipped.
        if (!ok || !commands.contains(id))
            continue;
        // An empty stored value parses to an empty sequence, which clears the shortcut.
        const QKeySequence keys = QKeySequence::fromString(
            store->readString(kKeyboardShortcutsSection, key), QKeySequence::PortableText);
        commands.action(id)->setShortcut(keys);
    }
    MakeReachable(commands, window);
}

void KeyboardShortcuts::Save(const CommandRegistry& commands)
{
    const auto store = ProfileRegistry::application();
    // Cleared first, so a shortcut set back to the program's own leaves no old entry behind.
    store->removeSection(kKeyboardShortcutsSection);
    for (const QAction* action : commands.actions()) {
        if (!action->property(kOwnShortcut).isValid() || action->shortcut() == ownShortcut(action))
            continue;
        store->writeString(kKeyboardShortcutsSection, QString::number(CommandIdOf(action)),
                           action->shortcut().toString(QKeySequence::PortableText));
    }
}

void KeyboardShortcuts::MakeReachable(const CommandRegistry& commands, QWidget& window)
{
    for (QAction* action : commands.actions())
        if (!action->shortcut().isEmpty() && !window.actions().contains(action))
            window.addAction(action);
}
