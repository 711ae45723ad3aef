/*
 * Implements the doubles that stand in for the user: each call is recorded, then answered from a
 * queue or, once that is empty, with a fallback. ScopedUiFakes wires them together and installs
 * them as the current UI services, with one shared progress log that also tells the prompter and
 * file dialogs whether a progress window is open.
 */
#include "support/TestFakes.h"

MessageAnswer RecordingPrompter::showMessage(const QString& text, const QString& caption,
                                             MessageButtons buttons, MessageIcon icon)
{
    // The two false values are `rich` and `defaultNo`; the methods below call this one and then
    // set their flag on the entry just added.
    messages.push_back(
        {text, caption, buttons, icon, false, false, progressShowing && progressShowing()});
    if (answers.empty())
        return defaultAnswer;
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
}

MessageAnswer RecordingPrompter::showRichMessage(const QString& html, const QString& caption,
                                                 MessageButtons buttons, MessageIcon icon)
{
    const MessageAnswer answer = showMessage(html, caption, buttons, icon);
    messages.back().rich = true;
    return answer;
}

MessageAnswer RecordingPrompter::askDestructive(const QString& text, const QString& caption,
                                                MessageButtons buttons)
{
    const MessageAnswer answer = showMessage(text, caption, buttons, MessageIcon::Warning);
    messages.back().defaultNo = true;
    return answer;
}

std::optional<QString> RecordingPrompter::askText(const QString& caption, const QString& prompt,
                                                  const QString& initial)
{
    textPrompts << caption + QLatin1Char('|') + prompt;
    // With no script the initial text is accepted as it stands, whereas a queued nullopt is
    // returned as nullopt.
    if (textAnswers.empty())
        return initial;
    auto a = textAnswers.front();
    textAnswers.pop_front();
    return a;
}

QString ScriptedFileDialogs::next(const QString& caption)
{
    captions << caption;
    progressOpen.push_back(progressShowing && progressShowing());
    if (answers.empty())
        return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
}

QString ScriptedFileDialogs::openFileName(const QString& caption, const QString&, const QString&)
{
    return next(caption);
}

QString ScriptedFileDialogs::saveFileName(const QString& caption, const QString&, const QString&,
                                          const QString& defaultSuffix)
{
    return withDefaultSuffix(next(caption), defaultSuffix);
}

QString ScriptedFileDialogs::existingFolder(const QString& caption, const QString&)
{
    return next(caption);
}

void RecordingProgress::setPercent(int percent)
{
    m_log->percents.push_back(percent);
    // Runs before the cancel check, so a hook that changes cancelAtPercent takes effect in the
    // same step.
    if (m_log->onStep)
        m_log->onStep();
    // With cancelAtPercent 50, a step to 49 passes and one to 50 raises the cancel; a negative
    // value turns this off.
    if (m_log->cancelAtPercent >= 0 && percent >= m_log->cancelAtPercent)
        m_cancelPending = true;
}

bool RecordingProgress::takeCancel()
{
    const bool c = m_cancelPending;
    m_cancelPending = false;
    return c;
}

ScopedUiFakes::ScopedUiFakes()
{
    UiServices::Set set;
    set.prompter = &prompter;
    set.fileDialogs = &fileDialogs;
    set.clipboard = &clipboard;
    set.urlOpener = &urlOpener;
    set.clock = &clock;
    set.makeProgress = [this] { return std::make_unique<RecordingProgress>(&progress); };
    // More starts than finishes means a window is open: 2 starts and 1 finish count as open.
    prompter.progressShowing = [this] { return progress.starts > progress.finishes; };
    fileDialogs.progressShowing = prompter.progressShowing;
    // Installed once the set is complete; the set returned is kept for the destructor.
    m_before = UiServices::install(set);
}

ScopedUiFakes::~ScopedUiFakes()
{
    UiServices::install(m_before);
}
