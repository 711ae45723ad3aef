#pragma once

#include <QString>

/// Whether a caption is written in the small markup of formatted captions
/// ("<TextBlock>...</TextBlock>").
bool IsMarkupText(const QString& text);

/// Qt rich text for a markup caption: <Bold>, <Italic>, <Underline>,
/// <Run Foreground='colour'> and <LineBreak/> are kept, every other element
/// gives only its text, and all text is escaped. Text that is not
/// well-formed markup is returned escaped as it stands.
QString MarkupToRichText(const QString& markup);

/// The plain text of a markup caption (its text nodes joined).
QString MarkupToPlainText(const QString& markup);
