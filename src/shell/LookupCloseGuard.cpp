/*
 * Lets the window close at once when nothing runs or waits; otherwise it counts refusals to choose
 * between a plain warning and a question.
 */
#include "shell/LookupCloseGuard.h"

#include "foundation/HiddenText.h"
#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"
#include "shell/LookupActivity.h"

bool LookupCloseGuard::canClose(LookupActivity& lookups)
{
    const QString all = QStringLiteral("all");
    if (!lookups.isBusy() && !lookups.isLookupQueued(all))
        return true;
    MessagePrompter& prompter = UiServices::prompter();
    if (m_refusals < 1) {
        prompter.showMessage(QStringLiteral("Please stop all lookups before exiting."),
                             GetProductTitle(), MessageButtons::Ok, MessageIcon::Warning);
        // Not reset in this class, so the warning comes once per guard object, even if the lookups
        // ended in between.
        ++m_refusals;
        return false;
    }
    const MessageAnswer answer = prompter.showMessage(
        QStringLiteral("Are you sure you want to quit?\n\nSome lookups appear to be in progress!"),
        GetProductTitle(), MessageButtons::YesNoCancel, MessageIcon::Question);
    if (answer != MessageAnswer::Yes)
        return false;
    // The queue is emptied first, so no entry is still waiting when the running lookups end.
    lookups.removeQueuedLookups(all);
    // Running lookups write into the document and the frame: they end
    // before either is torn down.
    lookups.stopRunningLookups();
    return true;
}
