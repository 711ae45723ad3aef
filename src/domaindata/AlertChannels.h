#pragma once

#include <QString>

/// Where the alert dispatcher delivers besides the e-mail jobs: the main
/// window's notice, the post to the user's web script, and the secret
/// store that holds the SMTP password. The main frame implements it; tests
/// record.
class AlertChannels
{
public:
    virtual ~AlertChannels() = default;

    /// True when there is a main window to show a notice.
    virtual bool hasMainWindow() const = 0;
    /// Asks the main window for a notice; it shows it unless it showed any
    /// notice less than `minimumMinutes` ago.
    virtual void showNotification(const QString& heading, const QString& text,
                                  int minimumMinutes) = 0;
    /// Starts one asynchronous form POST of `data` to the web script.
    virtual void postToWebScript(const QString& url, const QString& data) = 0;
    /// "Alert Settings"/"SMTP Password" as the secret store gives it.
    virtual QString smtpPassword() const = 0;
};
