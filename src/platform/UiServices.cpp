/*
 * Hands out the installed user-interface services, or a built-in default for each one that is not
 * installed. One process-wide record, made on first use, holds the installed set, the defaults and
 * the mutex that guards the set. The set holds plain pointers, so whoever installs an object must
 * keep it alive until it is replaced and no caller still uses it.
 */
#include "platform/UiServices.h"

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessagePrompter.h"
#include "platform/ProgressReporter.h"
#include "platform/UrlOpener.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

class HeadlessPrompter final : public MessagePrompter
{
public:
    MessageAnswer showMessage(const QString&, const QString&, MessageButtons buttons,
                              MessageIcon) override
    {
        // The answer is the one that goes no further: No for YesNo, and Abort rather than Retry,
        // which could keep a caller trying for ever.
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::AbortRetryIgnore:
            return MessageAnswer::Abort;
        default:
            return MessageAnswer::Cancel;
        }
    }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override
    {
        // No value at all, so a caller can tell a missing answer from an empty text.
        return std::nullopt;
    }
};

class HeadlessFileDialogs final : public FileDialogs
{
public:
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString existingFolder(const QString&, const QString&) override { return {}; }
};

class HeadlessClipboard final : public Clipboard
{
public:
    QString text() const override { return {}; }
    bool setText(const QString&) override { return false; }
};

class HeadlessUrlOpener final : public UrlOpener
{
public:
    bool openUrl(const QUrl&) override { return false; }
    bool openTextFile(const QString&) override { return false; }
};

class HeadlessProgress final : public ProgressReporter
{
public:
    bool start(const QString&) override { return false; }
    void setPercent(int) override {}
    void setStatus(const QString&) override {}
    bool takeCancel() override { return false; }
    void finish() override {}
};

struct Installed
{
    QMutex mutex;
    UiServices::Set set;
    HeadlessPrompter prompter;
    HeadlessFileDialogs fileDialogs;
    HeadlessClipboard clipboard;
    HeadlessUrlOpener urlOpener;
    SystemClock clock;
};

Installed& installed()
{
    static Installed i;
    return i;
}

template <typename T> T& pick(T* UiServices::Set::*member, T& fallback)
{
    // The lock covers only the reading of the pointer. The reference is used after its release, so
    // the mutex does not protect the object itself.
    Installed& i = installed();
    QMutexLocker lock(&i.mutex);
    T* p = i.set.*member;
    return p ? *p : fallback;
}

} // namespace

UiServices::Set UiServices::install(const Set& set)
{
    Installed& i = installed();
    QMutexLocker lock(&i.mutex);
    // Copied and replaced under one lock, so the result is exactly the set replaced; passing it to
    // install() again restores it.
    Set before = i.set;
    i.set = set;
    return before;
}

MessagePrompter& UiServices::prompter()
{
    return pick(&Set::prompter, static_cast<MessagePrompter&>(installed().prompter));
}

FileDialogs& UiServices::fileDialogs()
{
    return pick(&Set::fileDialogs, static_cast<FileDialogs&>(installed().fileDialogs));
}

Clipboard& UiServices::clipboard()
{
    return pick(&Set::clipboard, static_cast<Clipboard&>(installed().clipboard));
}

UrlOpener& UiServices::urlOpener()
{
    return pick(&Set::urlOpener, static_cast<UrlOpener&>(installed().urlOpener));
}

Clock& UiServices::clock()
{
    return pick(&Set::clock, static_cast<Clock&>(installed().clock));
}

std::unique_ptr<ProgressReporter> UiServices::makeProgress()
{
    Installed& i = installed();
    QMutexLocker lock(&i.mutex);
    // The factory runs with the mutex held, and a QMutex is not recursive: a factory that called
    // UiServices would wait for itself.
    if (i.set.makeProgress)
        return i.set.makeProgress();
    return std::make_unique<HeadlessProgress>();
}
