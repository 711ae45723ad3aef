#pragma once

#include <QUrl>

/// Opens a web address in the user's browser. Callers pass only http and
/// https addresses; no shell is involved.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};
