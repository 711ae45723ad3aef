#pragma once

#include "platform/WorkerResult.h"

#include <QString>

#include <cstdint>

/// The code that travels with an HTTP request's notice (the classic first
/// message parameter).
enum HttpGetNotifyCode : long long
{
    kHttpGetDone = 0,         ///< finished with an empty error text
    kHttpGetFailed = 1,       ///< finished with a non-empty error text
    kHttpGetProgress = 3,     ///< bytes received so far
    kHttpGetStatus = 0x20000, ///< OR the low 16 bits of the request id: a connection state
};

/// What an HTTP request tells its owner's thread: progress, a connection
/// state, or its completion. Every value is a copy taken on the worker, so a
/// notice stays valid whatever becomes of the request; `serial` names the
/// request without pointing at it.
class HttpGetNotice final : public WorkerResult
{
public:
    std::uint64_t serial = 0;
    int requestId = 0;
    QString requestTag;
    QString url;
    /// Progress: reply bytes received so far.
    qint64 bytesReceived = 0;
    /// Connection state: its text.
    QString statusText;
    /// Completion: the request's results.
    QString replyText;
    QString errorText;
    QString responseHeaders;
    QString redirectLocation;
};
