#pragma once

// Fixtures of the view tests: a temporary profile and application-data
// folder, the recording seams, and a way to answer a modal dialog.

#include "support/ScopedDataDir.h"
#include "support/TempProfile.h"
#include "support/TestFakes.h"
#include "support/TriggerCommand.h"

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
