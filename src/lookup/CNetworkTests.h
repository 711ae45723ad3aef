#pragma once

#include "lookup/JobValuesResult.h"

#include <QList>
#include <QString>
#include <QStringList>

/// One ping test: its host and, slot by slot, what each echo request
/// brought back.
class CNetworkTests final
{
public:
    QString host;
    /// The host's IPv4 address; empty when it did not resolve.
    QString resolvedAddress;
    quint8 ttl = 30;
    quint8 echoCount = 3;
    /// Per echo: milliseconds; -2 while pending, -1 when it failed.
    QList<qint32> responseTimes;
    /// Per echo: the replying address; " " while pending, "-" when failed.
    QStringList addresses;
    /// Per echo: the replying address's reverse name (empty when it has
    /// none); " " while pending, "-" when failed.
    QStringList names;
    /// Why no echo request could be sent at all (no ICMP socket allowed);
    /// empty otherwise. Shown once, with the finished test.
    QString unavailableReason;
};

/// The state of a ping test as it reaches the user-interface thread, after
/// one echo (code `kPingEchoCode`) or at the end (`kPingDoneCode`); the job
/// is freed after the final one.
using PingTestResult = JobValuesResult<CNetworkTests>;
