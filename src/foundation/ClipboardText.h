#pragma once

#include <QString>

// Plain text through the clipboard seam.

/// Puts the text (also an empty one) on the clipboard; false when the
/// clipboard does not take it.
bool CopyTextToClipboard(const QString& text);
/// Copies the clipboard's text; false when it holds no text.
bool PasteTextFromClipboard(QString& text);
