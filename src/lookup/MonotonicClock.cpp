/*
 * Backs the process-wide clock with std::chrono::steady_clock, whose epoch is unspecified, so only
 * the difference between two readings means anything.
 */
#include "lookup/MonotonicClock.h"

#include <chrono>

namespace {

class SteadyClock final : public MonotonicClock
{
public:
    qint64 elapsedMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace

const MonotonicClock& MonotonicClock::system()
{
    static const SteadyClock clock;
    return clock;
}
