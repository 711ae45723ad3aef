#pragma once

#include <functional>
#include <memory>

class Clipboard;
class Clock;
class FileDialogs;
class MessagePrompter;
class ProgressReporter;
class UrlOpener;

/// What core code needs of the user interface, reached through one set of
/// seams. The shell installs the widget implementations at start-up; tests
/// install recording fakes. Until something is installed the headless
/// defaults answer: messages as if cancelled, no files chosen, an empty
/// clipboard, no browser, invisible progress and the system clock.
class UiServices final
{
public:
    struct Set
    {
        MessagePrompter* prompter = nullptr;
        FileDialogs* fileDialogs = nullptr;
        Clipboard* clipboard = nullptr;
        UrlOpener* urlOpener = nullptr;
        Clock* clock = nullptr;
        /// Makes a progress reporter for one operation.
        std::function<std::unique_ptr<ProgressReporter>()> makeProgress = {};
    };

    /// Replaces the installed seams; members left null keep the headless
    /// default. Returns the set that was installed before.
    static Set install(const Set& set);

    static MessagePrompter& prompter();
    static FileDialogs& fileDialogs();
    static Clipboard& clipboard();
    static UrlOpener& urlOpener();
    static Clock& clock();
    static std::unique_ptr<ProgressReporter> makeProgress();
};
