#pragma once

/// Base of every value a worker hands back to the user-interface thread.
/// The receiver downcasts to the type that goes with the message id.
class WorkerResult
{
public:
    virtual ~WorkerResult() = default;
};
