#pragma once

#include <QElapsedTimer>

/// Paces the event-loop passes of a long loop on the user-interface thread:
/// handling the pending events after every item of 100,000 costs far more
/// than the items themselves, while a pass every ~20 ms keeps the window
/// drawn and a press of Cancel answered at once for the user.
class EventPumpPacer final
{
public:
    static constexpr qint64 kIntervalMs = 20;

    /// True when no pass was made yet or the last one is ~20 ms ago; the
    /// caller makes the pass then, and the interval starts again.
    bool due()
    {
        if (m_sincePass.isValid() && m_sincePass.elapsed() < kIntervalMs)
            return false;
        m_sincePass.start();
        return true;
    }
    /// A pass was made elsewhere: the interval starts again.
    void passed() { m_sincePass.start(); }

private:
    QElapsedTimer m_sincePass;
};
