#pragma once

/// "Settings"/"Lookup Queue Poll Interval" in milliseconds (default 3000),
/// held to 500..5000 so the lookup queue neither races nor stalls.
int LookupQueuePollInterval();
