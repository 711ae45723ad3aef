/*
 * Settles a dialog's caption and prompt; the caption can flow either way, so string and window
 * title end up equal.
 */
#include "uikit/EntryDialogText.h"

#include <QLabel>
#include <QWidget>

void ApplyCaptionAndPrompt(QWidget& dialog, QString& caption, QLabel& promptLabel,
                           const QString& prompt)
{
    if (caption.isEmpty())
        caption = dialog.windowTitle();
    else
        dialog.setWindowTitle(caption);
    if (!prompt.isEmpty())
        promptLabel.setText(prompt);
}
