#pragma once

#include <QString>

/// The system clipboard, as plain text.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
    /// False when the clipboard could not take the text.
    virtual bool setText(const QString& text) = 0;
};
