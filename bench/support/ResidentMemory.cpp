/*
 * Reads the resident page count, statm's second field, and converts it assuming pages of 4096
 * bytes.
 */
#include "support/ResidentMemory.h"

#include <QFile>
#include <QList>

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}
