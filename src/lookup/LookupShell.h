#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class LookupDocument;

/// The choice made in the "Domain Lookups" dialog.
struct LookupDialogChoice
{
    bool allDomains = false;
    /// The OR of the checked items (1 "Domain Whois", 2 "DNS").
    int mask = 0;
};

/// What the lookup engine needs of the main window: the open document,
/// the domain list, the status bar and the engine's dialogs. The main
/// frame implements it; tests use a recording double.
class LookupShell
{
public:
    virtual ~LookupShell() = default;

    /// The active document; null when no project is open.
    virtual LookupDocument* activeDocument() = 0;
    /// The names in the domain list view's "Domain" column, of every row
    /// (`all`) or of the highlighted rows, in row order; nothing when there
    /// is no domain list view or it does not show the column.
    virtual std::optional<QStringList> listedDomains(bool all) = 0;
    /// Sets the status-bar message.
    virtual void setStatusMessage(const QString& text) = 0;
    /// After each tick: the queue pane's count, the busy animation and the
    /// status panes.
    virtual void showLookupState(int queuedCount, int runningWhoisCount) = 0;
    /// When the "news at start-up" flag is set: clears it and posts the
    /// news command.
    virtual void postPendingNews() = 0;
    /// Runs the "Stop Lookups" dialog; the kinds chosen ("whois", "dns"),
    /// nothing when cancelled.
    virtual std::optional<QStringList> runStopLookupDialog() = 0;
    /// Runs the "Domain Lookups" dialog; nothing when cancelled.
    virtual std::optional<LookupDialogChoice> runLookupDialog() = 0;

    // Web requests of the kinds that carry an address.
    /// Running HTTP requests whose tag contains `text`.
    virtual int runningHttpRequestsTagged(const QString& text) const = 0;
    /// Seconds since the last request to `host` ended; nothing when none.
    virtual std::optional<double> secondsSinceHostAccess(const QString& host) const = 0;
    /// Starts an HTTP GET whose result comes back with the tag's keys.
    virtual bool startHttpGet(const QString& url, const QString& tag) = 0;
};
