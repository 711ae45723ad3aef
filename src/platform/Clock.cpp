#include "platform/Clock.h"

#include <QDateTime>

#include <mutex>

namespace {

constexpr qint64 kMinuteMs = 60 * 1000;

/// The local time's offset from UTC, read afresh once a minute at most:
/// asking the time zone rereads its file, which a pass over every row would
/// otherwise do once per row. Offsets change on whole minutes only.
class LocalOffset
{
public:
    int secondsAt(qint64 utcMs)
    {
        const std::lock_guard lock(m_mutex);
        const qint64 minute = utcMs - utcMs % kMinuteMs;
        if (minute != m_minute) {
            m_offset = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime).offsetFromUtc();
            m_minute = minute;
        }
        return m_offset;
    }

private:
    std::mutex m_mutex;
    qint64 m_minute = -1;
    int m_offset = 0;
};

} // namespace

OleDateTime SystemClock::now() const
{
    static LocalOffset offset;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    return OleDateTime::fromMSecsSinceEpoch(utcMs + qint64(offset.secondsAt(utcMs)) * 1000);
}

OleDateTime SystemClock::nowUtc() const
{
    return OleDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
}
