#pragma once

// Fixtures of the view tests: a temporary profile and application-data
// folder, the recording seams, and a way to answer a modal dialog.

#include "support/ScopedDataDir.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"

#include "shell/CommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewsTest : public ::testing::Test
{
protected:
    TempProfile profile;
    ScopedDataDir dataDir;
    ScopedUiFakes ui;
};

/// Once a modal dialog of type T is shown, hands it to `answer` (which
/// closes it). Polls the event loop; the modal loop keeps it running.
template <typename T> void AnswerNextModal(std::function<void(T&)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        answer(*dialog);
    });
    timer->start();
}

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
