#include "foundation/ClipboardText.h"

#include "platform/Clipboard.h"
#include "platform/UiServices.h"

bool CopyTextToClipboard(const QString& text)
{
    // A null text would read back as "no text"; an empty one is still text.
    return UiServices::clipboard().setText(text.isNull() ? QStringLiteral("") : text);
}

bool PasteTextFromClipboard(QString& text)
{
    const QString content = UiServices::clipboard().text();
    if (content.isNull())
        return false;
    text = content;
    return true;
}
