#pragma once

#include <functional>

/// Processes events until `done` holds; false when the deadline passed.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);
