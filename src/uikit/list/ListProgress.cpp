/*
 * Wraps an optional progress window for a loop to call after each item; without a reporter the
 * calls have no effect.
 */
#include "uikit/list/ListProgress.h"

#include "platform/ProgressReporter.h"
#include "platform/UiServices.h"

namespace {
constexpr qint64 kReportIntervalMs = 40;
} // namespace

ListProgress::ListProgress(bool show, const QString& status)
{
    if (!show)
        return;
    m_reporter = UiServices::makeProgress();
    if (m_reporter)
        m_reporter->start(status);
}

ListProgress::~ListProgress()
{
    if (m_reporter)
        m_reporter->finish();
}

bool ListProgress::stepCancelled(int done, int total)
{
    if (!m_reporter || total <= 0)
        return false;
    // The timer is invalid until the first report, so the first call passes. A call within the
    // interval returns false without asking about a cancel.
    if (m_sinceReport.isValid() && m_sinceReport.elapsed() < kReportIntervalMs)
        return false;
    m_sinceReport.start();
    // The position after the item with run index done - 1.
    m_reporter->setPercent(int(qint64(done - 1) * 100 / total));
    return m_reporter->takeCancel();
}
