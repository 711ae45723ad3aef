#pragma once

#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"

#include <QStringList>

/// Holds back the messages shown through the prompter seam while it lives
/// and keeps their texts, so that a load that reports each fault it meets
/// can be told to the user as one message. Questions are passed on to the
/// prompter that was installed.
class MessageCollector final : public MessagePrompter
{
public:
    MessageCollector();
    ~MessageCollector() override;
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;

    /// The texts held back, in the order they came.
    const QStringList& texts() const { return m_texts; }

    MessageAnswer showMessage(const QString& text, const QString& caption, MessageButtons buttons,
                              MessageIcon icon) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString& initial) override;

private:
    MessagePrompter& m_inner;
    UiServices::Set m_before;
    QStringList m_texts;
};
