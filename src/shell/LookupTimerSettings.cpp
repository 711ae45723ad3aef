/*
 * Reads the poll interval from the profile and clamps it, so 100 becomes 500 and 9000 becomes
 * 5000.
 */
#include "shell/LookupTimerSettings.h"

#include "platform/RegistryProfile.h"

#include <QtGlobal>

int LookupQueuePollInterval()
{
    const int stored = GetProfileInt(QStringLiteral("Settings"),
                                     QStringLiteral("Lookup Queue Poll Interval"), 3000);
    return qBound(500, stored, 5000);
}
