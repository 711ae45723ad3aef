#pragma once

/// The process-wide libcurl state. It is set up by the first worker and
/// released at shut-down only when no worker lives, so no worker ever runs
/// after curl_global_cleanup.
class HttpCurlRuntime final
{
public:
    /// Counts a live worker, setting libcurl up first when needed; false (and
    /// nothing counted) when that fails.
    static bool acquire();
    /// The worker no longer touches libcurl.
    static void release();
    /// Releases libcurl when no worker lives; true when it did (or it was
    /// never set up).
    static bool cleanupIfIdle();
};
