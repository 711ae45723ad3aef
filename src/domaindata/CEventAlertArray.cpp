/*
 * Keeps alert texts in memory, in the order added, and hands the unsent ones over as quoted lines.
 * Taking an alert marks it sent but leaves it in the list, so later takes and both queries skip
 * it.
 */
#include "domaindata/CEventAlertArray.h"

#include "platform/Clock.h"
#include "platform/UiServices.h"

#include <cmath>

CEventAlert::CEventAlert(const QString& text, const OleDateTime& created)
    : m_created(created), m_text(text)
{
}

void CEventAlertArray::AddAlert(const QString& text)
{
    m_alerts.push_back(std::make_unique<CEventAlert>(text, UiServices::clock().now()));
}

QString CEventAlertArray::TakeUnsentAlerts()
{
    QString out;
    for (const auto& alert : m_alerts) {
        if (alert->sent())
            continue;
        out += QLatin1Char('"') + alert->GetText() + QStringLiteral("\"\r\n");
        alert->markSent();
    }
    return out;
}

int CEventAlertArray::GetMinutesSinceOldestUnsent() const
{
    // Stops at the first unsent alert with a valid time, which is the oldest because alerts are
    // only appended.
    for (const auto& alert : m_alerts) {
        if (alert->sent() || !alert->created().isValid())
            continue;
        // Total minutes of a date span: the span rounded by half a second
        // away from zero, then truncated.
        double days = UiServices::clock().now().daysSince(alert->created());
        // An alert 119.6 seconds old counts as 120.1 seconds and gives 2; plain truncation would
        // give 1.
        const double halfSecond = 0.5 / 86400.0;
        days += days >= 0 ? halfSecond : -halfSecond;
        return static_cast<int>(std::trunc(days * 1440.0));
    }
    return 0;
}

int CEventAlertArray::GetUnsentCount() const
{
    int n = 0;
    for (const auto& alert : m_alerts)
        n += alert->sent() ? 0 : 1;
    return n;
}
