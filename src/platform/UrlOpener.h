#pragma once

#include <QUrl>

#include <QString>

/// Opens a web address in the user's browser, or a text file the program
/// wrote in the desktop's viewer for text. Callers pass only http and https
/// addresses; no shell is involved.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    /// Opens an existing plain-text file (".txt") of the program's own, such
    /// as its change log; anything else is refused.
    virtual bool openTextFile(const QString& path) = 0;
};
