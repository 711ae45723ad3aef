#pragma once

#include <QString>

class QLabel;
class QWidget;

/// The caller's caption and prompt of an entry dialog: an empty caption
/// takes the dialog's own title (written back to `caption`), an empty prompt
/// keeps the dialog's own.
void ApplyCaptionAndPrompt(QWidget& dialog, QString& caption, QLabel& promptLabel,
                           const QString& prompt);
