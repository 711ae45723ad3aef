#pragma once

#include <QtGlobal>

/// A clock that only moves forward, for spacing connections in time: the
/// wall clock may jump (daylight saving, a corrected system time) and must
/// not open or close a server's waiting interval.
class MonotonicClock
{
public:
    virtual ~MonotonicClock() = default;
    /// Milliseconds since an arbitrary fixed point.
    virtual qint64 elapsedMs() const = 0;

    /// The machine's steady clock.
    static const MonotonicClock& system();
};
