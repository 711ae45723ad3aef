/*
 * Stands in for the installed prompter during its lifetime, counting messages and forwarding them
 * with their answers; text questions are forwarded uncounted.
 */
#include "domaindata/MessageCounter.h"

MessageCounter::MessageCounter() : m_inner(UiServices::prompter())
{
    // Installing returns the set it replaces, so an empty set goes in briefly to obtain the
    // current one, whose other services are kept.
    m_before = UiServices::install(UiServices::Set{});
    UiServices::Set mine = m_before;
    mine.prompter = this;
    UiServices::install(mine);
}

MessageCounter::~MessageCounter()
{
    UiServices::install(m_before);
}

MessageAnswer MessageCounter::showMessage(const QString& text, const QString& caption,
                                          MessageButtons buttons, MessageIcon icon)
{
    ++m_count;
    return m_inner.showMessage(text, caption, buttons, icon);
}

std::optional<QString> MessageCounter::askText(const QString& caption, const QString& prompt,
                                               const QString& initial)
{
    return m_inner.askText(caption, prompt, initial);
}
