#pragma once

#include "platform/OleDateTime.h"

#include <QString>

#include <memory>
#include <vector>

/// One pending alert: when it was made, its text (lines ending in CR LF)
/// and whether the dispatcher has taken it.
class CEventAlert final
{
public:
    CEventAlert(const QString& text, const OleDateTime& created);

    QString GetText() const { return m_text; }
    const OleDateTime& created() const { return m_created; }
    bool sent() const { return m_sent; }
    void markSent() { m_sent = true; }

private:
    OleDateTime m_created;
    QString m_text;
    bool m_sent = false;
};

/// The domain table's pending alerts, oldest first. Alerts are only ever
/// appended; taking them marks them sent. Memory only: nothing is saved, and
/// a change of project keeps them. User-interface thread only.
class CEventAlertArray final
{
public:
    /// Appends an unsent alert made now (the clock seam's local time).
    void AddAlert(const QString& text);
    /// Every unsent alert as one line in double quotes followed by CR LF,
    /// oldest first; each one taken is marked sent.
    QString TakeUnsentAlerts();
    /// Whole minutes from the oldest unsent alert with a valid time to now;
    /// 0 when none is unsent.
    int GetMinutesSinceOldestUnsent() const;
    int GetUnsentCount() const;

    int count() const { return static_cast<int>(m_alerts.size()); }
    const CEventAlert& at(int index) const { return *m_alerts.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<CEventAlert>> m_alerts;
};
