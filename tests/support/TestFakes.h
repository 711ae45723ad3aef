#pragma once

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessagePrompter.h"
#include "platform/ProgressReporter.h"
#include "platform/UiServices.h"
#include "platform/UrlOpener.h"

#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

/// A message box double: records every message and answers from a script
/// (then with `defaultAnswer`).
class RecordingPrompter final : public MessagePrompter
{
public:
    struct Shown
    {
        QString text;
        QString caption;
        MessageButtons buttons;
        MessageIcon icon;
        bool rich = false;         // shown as rich text
        bool defaultNo = false;    // No is the default button
        bool progressOpen = false; // a progress window was open behind it
    };

    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    MessageAnswer showRichMessage(const QString& html, const QString& caption,
                                  MessageButtons buttons, MessageIcon icon) override;
    MessageAnswer askDestructive(const QString& text, const QString& caption,
                                 MessageButtons buttons) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;

    std::vector<Shown> messages;
    QStringList textPrompts;
    std::deque<MessageAnswer> answers;
    MessageAnswer defaultAnswer = MessageAnswer::Ok;
    std::deque<std::optional<QString>> textAnswers;
    /// Tells whether a progress window is open (none when not set).
    std::function<bool()> progressShowing;
};

class ScriptedFileDialogs final : public FileDialogs
{
public:
    QString openFileName(const QString& caption, const QString&, const QString&) override;
    /// Takes the answer as the name the user typed: without an extension
    /// it gets the default one, as in the real dialog.
    QString saveFileName(const QString& caption, const QString&, const QString&,
                         const QString& defaultSuffix) override;
    QString existingFolder(const QString& caption, const QString&) override;

    std::deque<QString> answers; // empty answer = cancelled
    QStringList captions;
    /// Whether a progress window was open when each dialog was shown.
    std::vector<bool> progressOpen;
    /// Tells whether a progress window is open (none when not set).
    std::function<bool()> progressShowing;

private:
    QString next(const QString& caption);
};

class FakeClipboard final : public Clipboard
{
public:
    QString text() const override { return content; }
    bool setText(const QString& text) override
    {
        content = text;
        return true;
    }
    QString content;
};

class RecordingUrlOpener final : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened.push_back(url);
        return !fails;
    }
    bool openTextFile(const QString& path) override
    {
        return openUrl(QUrl::fromLocalFile(path));
    }
    std::vector<QUrl> opened;
    /// Plays a desktop where no browser can be started.
    bool fails = false;
};

/// A clock that stands still until the test moves it.
class FakeClock final : public Clock
{
public:
    OleDateTime now() const override { return local; }
    OleDateTime nowUtc() const override { return utc.isValid() ? utc : local; }
    void advanceMinutes(double minutes)
    {
        local = local.addMinutes(minutes);
        if (utc.isValid())
            utc = utc.addMinutes(minutes);
    }
    OleDateTime local = OleDateTime(2026, 6, 1, 12, 0, 0);
    OleDateTime utc = OleDateTime::invalid();
};

/// Progress double: records what was shown and cancels at a chosen percent.
class RecordingProgress final : public ProgressReporter
{
public:
    struct Log
    {
        std::vector<int> percents;
        QStringList statuses;
        int starts = 0;
        int finishes = 0;
        int cancelAtPercent = -1;
        /// Runs at every step, while the work is under way.
        std::function<void()> onStep;
    };
    explicit RecordingProgress(Log* log) : m_log(log) {}
    bool start(const QString&) override
    {
        ++m_log->starts;
        return true;
    }
    void setPercent(int percent) override;
    void setStatus(const QString& text) override { m_log->statuses << text; }
    bool takeCancel() override;
    void finish() override { ++m_log->finishes; }

private:
    Log* m_log;
    bool m_cancelPending = false;
};

/// Installs the recording doubles for the life of a test and restores the
/// previous set afterwards.
class ScopedUiFakes final
{
public:
    ScopedUiFakes();
    ~ScopedUiFakes();
    ScopedUiFakes(const ScopedUiFakes&) = delete;
    ScopedUiFakes& operator=(const ScopedUiFakes&) = delete;

    RecordingPrompter prompter;
    ScriptedFileDialogs fileDialogs;
    FakeClipboard clipboard;
    RecordingUrlOpener urlOpener;
    FakeClock clock;
    RecordingProgress::Log progress;

private:
    UiServices::Set m_before;
};
