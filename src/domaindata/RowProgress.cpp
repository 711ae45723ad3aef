/*
 * Wraps an optional progress reporter in a scope; without one, because it was not wanted or none
 * was made, each step does nothing and reports no cancel.
 */
#include "domaindata/RowProgress.h"

#include "platform/ProgressReporter.h"
#include "platform/UiServices.h"

RowProgress::RowProgress(bool show, const QString& status)
{
    if (!show)
        return;
    m_reporter = UiServices::makeProgress();
    if (m_reporter)
        m_reporter->start(status);
}

RowProgress::~RowProgress()
{
    if (m_reporter)
        m_reporter->finish();
}

bool RowProgress::stepCancelled(int percent)
{
    if (!m_reporter)
        return false;
    m_reporter->setPercent(percent);
    return m_reporter->takeCancel();
}
