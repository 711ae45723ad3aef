#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class ProgressReporter;

/// The progress window of a long loop over list rows or pages, through the
/// progress seam. It reports the position and reads the cancel request at
/// most about every 40 ms, not after every item: handling the pending events
/// after each of 100,000 rows would cost more than the work itself. The
/// first item is always reported, so a run can be cancelled at once.
class ListProgress final
{
public:
    /// Shows the progress at 0 with the status text when `show` is set.
    ListProgress(bool show, const QString& status);
    ~ListProgress();
    ListProgress(const ListProgress&) = delete;
    ListProgress& operator=(const ListProgress&) = delete;

    bool shown() const { return m_reporter != nullptr; }
    /// After item `done` of `total` (counted from 1): true when the user
    /// asked to cancel. Always false when not shown.
    bool stepCancelled(int done, int total);

private:
    std::unique_ptr<ProgressReporter> m_reporter;
    QElapsedTimer m_sinceReport;
};
