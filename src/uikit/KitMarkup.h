#pragma once

#include <QString>

/// Turns the text-formatting tags of task dialogs ("<TextBlock>", "<Bold>",
/// "<Italic>", "<Underline>", "<Run Foreground='Red'>", "<LineBreak/>") into
/// the rich text of Qt's labels. Text between the tags is already escaped
/// by whoever built the markup and passes unchanged; a tag it does not know
/// is dropped, so no markup of its own reaches the label.
QString KitMarkupToHtml(const QString& markup);
