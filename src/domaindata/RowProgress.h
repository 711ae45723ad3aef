#pragma once

#include <QString>

#include <memory>

class ProgressReporter;

/// The progress of one loop over rows on the user-interface thread, through
/// the progress seam: shown only when the caller asks, closed when the
/// loop's scope ends, however it ends. The seam keeps the window live
/// between two steps, so the caller leaves its data consistent before each
/// step.
class RowProgress final
{
public:
    /// Shows the progress at 0 with the status text when `show` is set.
    RowProgress(bool show, const QString& status);
    ~RowProgress();
    RowProgress(const RowProgress&) = delete;
    RowProgress& operator=(const RowProgress&) = delete;

    bool shown() const { return m_reporter != nullptr; }
    /// Reports the percent; true when the user asked to cancel (the request
    /// is then used up). Always false when not shown.
    bool stepCancelled(int percent);

private:
    std::unique_ptr<ProgressReporter> m_reporter;
};
