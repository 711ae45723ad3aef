#pragma once

#include <QString>

/// Progress of a long operation on the user-interface thread: percent,
/// status text and a cancel request. The caller checks `takeCancel` after
/// each step; an implementation keeps the window responsive while it is
/// shown.
class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;
    /// Shows the progress; false when it cannot be shown (the work goes on
    /// without it).
    virtual bool start(const QString& caption) = 0;
    virtual void setPercent(int percent) = 0;
    virtual void setStatus(const QString& text) = 0;
    /// True once when the user asked to cancel since the last call.
    virtual bool takeCancel() = 0;
    virtual void finish() = 0;
};
