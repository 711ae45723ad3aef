#pragma once

#include <QString>

#include <optional>

/// Buttons of a message box.
enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    AbortRetryIgnore
};
enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
    Question
};
/// The button that closed a message box; the numbers are the classic ones.
enum class MessageAnswer
{
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

/// Questions and messages for the user. Core code asks through this seam and
/// never opens a dialog itself; the shell shows real message boxes, tests
/// script the answers.
class MessagePrompter
{
public:
    virtual ~MessagePrompter() = default;
    virtual MessageAnswer showMessage(const QString& text, const QString& caption,
                                      MessageButtons buttons, MessageIcon icon) = 0;
    /// A message in rich text that the program wrote itself, every outside
    /// value in it escaped.
    virtual MessageAnswer showRichMessage(const QString& html, const QString& caption,
                                          MessageButtons buttons, MessageIcon icon)
    {
        return showMessage(html, caption, buttons, icon);
    }
    /// A question before something that cannot be undone: No is the default
    /// answer, so Enter alone destroys nothing.
    virtual MessageAnswer askDestructive(const QString& text, const QString& caption,
                                         MessageButtons buttons)
    {
        return showMessage(text, caption, buttons, MessageIcon::Warning);
    }
    /// A one-line text entry; nullopt when the user cancels.
    virtual std::optional<QString> askText(const QString& caption, const QString& prompt,
                                           const QString& initial) = 0;
};
