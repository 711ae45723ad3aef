/*
 * Turns a text of epoch seconds into a local calendar date, or "-" when it cannot.
 */
#include "services/ApiTimestampDate.h"

#include "foundation/DateHelpers.h"
#include "platform/OleDateTime.h"

#include <QDateTime>
#include <QLocale>

QString FormatApiTimestamp(const QString& seconds)
{
    bool ok = false;
    const qint64 value = seconds.toLongLong(&ok);
    if (!ok)
        return QStringLiteral("-");
    // 1772668800 is midnight UTC on 5 March 2026, so a zone west of Greenwich gives 04-Mar-2026.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(value).toLocalTime();
    if (!local.isValid() || !IsUsableDate(OleDateTime::fromQDateTime(local)))
        return QStringLiteral("-");
    return QLocale::c().toString(local.date(), QStringLiteral("dd-MMM-yyyy"));
}
