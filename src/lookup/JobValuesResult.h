#pragma once

#include "platform/WorkerResult.h"

#include <utility>

/// The result of a network job as it reaches the user-interface thread:
/// the listed job it belongs to (to find and free it; never dereferenced by
/// the worker) and the worker's filled copy of its values.
template <class Job> class JobValuesResult final : public WorkerResult
{
public:
    JobValuesResult(const Job* job, Job values) : job(job), values(std::move(values)) {}

    const Job* job;
    Job values;
};
