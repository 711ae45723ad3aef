#pragma once

#include "shell/CommandRegistry.h"

#include <QAction>

#include <gtest/gtest.h>

/// Runs a command as the user does, through its action, after the update
/// handlers have set its state; a disabled command fails the test and does
/// not run.
inline bool TriggerCommand(CommandRegistry& commands, int id)
{
    if (!commands.hasHandler(id)) {
        ADD_FAILURE() << "command " << id << " has no handler";
        return false;
    }
    commands.updateAll();
    QAction* action = commands.action(id);
    if (!action->isEnabled()) {
        ADD_FAILURE() << "command " << id << " is disabled";
        return false;
    }
    action->trigger();
    return true;
}
