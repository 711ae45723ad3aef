#include "platform/Clock.h"

#include <QDateTime>

OleDateTime SystemClock::now() const
{
    return OleDateTime::fromQDateTime(QDateTime::currentDateTime());
}

OleDateTime SystemClock::nowUtc() const
{
    return OleDateTime::fromQDateTime(QDateTime::currentDateTimeUtc());
}
