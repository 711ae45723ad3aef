/*
 * Installs itself as the prompter on construction and puts the previous services back on
 * destruction. Messages with only an OK button are stored and answered at once, while questions
 * reach the earlier prompter.
 */
#include "domaindata/MessageCollector.h"

// The earlier prompter is fetched before the install below; fetched later, it would be this object
// and questions would call themselves endlessly.
MessageCollector::MessageCollector() : m_inner(UiServices::prompter())
{
    m_before = UiServices::install(UiServices::Set{});
    UiServices::Set mine = m_before;
    mine.prompter = this;
    UiServices::install(mine);
}

MessageCollector::~MessageCollector()
{
    UiServices::install(m_before);
}

MessageAnswer MessageCollector::showMessage(const QString& text, const QString& caption,
                                            MessageButtons buttons, MessageIcon icon)
{
    // A message that asks something cannot be held back.
    if (buttons != MessageButtons::Ok)
        return m_inner.showMessage(text, caption, buttons, icon);
    m_texts << text;
    return MessageAnswer::Ok;
}

std::optional<QString> MessageCollector::askText(const QString& caption, const QString& prompt,
                                                 const QString& initial)
{
    return m_inner.askText(caption, prompt, initial);
}
