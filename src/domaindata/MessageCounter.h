#pragma once

#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"

/// Counts the messages shown through the prompter seam while it lives, and
/// passes each on to the prompter that was installed. Used to learn whether
/// a load reported (and contained) errors.
class MessageCounter final : public MessagePrompter
{
public:
    MessageCounter();
    ~MessageCounter() override;
    MessageCounter(const MessageCounter&) = delete;
    MessageCounter& operator=(const MessageCounter&) = delete;

    int count() const { return m_count; }

    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;

private:
    MessagePrompter& m_inner;
    UiServices::Set m_before;
    int m_count = 0;
};
