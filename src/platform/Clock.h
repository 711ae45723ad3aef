#pragma once

#include "platform/OleDateTime.h"

/// The current time, injectable so tests can set it.
class Clock
{
public:
    virtual ~Clock() = default;
    /// Local wall-clock time.
    virtual OleDateTime now() const = 0;
    /// Coordinated universal time.
    virtual OleDateTime nowUtc() const = 0;
};

/// The machine's clock.
class SystemClock final : public Clock
{
public:
    OleDateTime now() const override;
    OleDateTime nowUtc() const override;
};
