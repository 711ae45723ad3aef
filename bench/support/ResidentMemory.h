#pragma once

/// Resident memory of the calling process in bytes, from /proc; 0 when it
/// cannot be read.
double residentBytes();
