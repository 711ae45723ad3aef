/*
 * Counts live libcurl workers under one mutex, so global set-up and clean-up cannot overlap a
 * counted worker. A successful acquire needs one matching release; after a clean-up, the next
 * acquire sets libcurl up again.
 */
#include "foundation/HttpCurlRuntime.h"

#include <curl/curl.h>

#include <mutex>

namespace {

struct Runtime
{
    std::mutex mutex;
    bool initialised = false;
    int live = 0;
};

Runtime& runtime()
{
    static Runtime r;
    return r;
}

} // namespace

bool HttpCurlRuntime::acquire()
{
    Runtime& r = runtime();
    std::lock_guard lock(r.mutex);
    if (!r.initialised) {
        // On failure the flag stays false, so a later acquire tries again.
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return false;
        r.initialised = true;
    }
    ++r.live;
    return true;
}

void HttpCurlRuntime::release()
{
    Runtime& r = runtime();
    std::lock_guard lock(r.mutex);
    if (r.live > 0)
        --r.live;
}

bool HttpCurlRuntime::cleanupIfIdle()
{
    Runtime& r = runtime();
    std::lock_guard lock(r.mutex);
    if (r.live > 0)
        return false;
    if (r.initialised) {
        curl_global_cleanup();
        r.initialised = false;
    }
    return true;
}
