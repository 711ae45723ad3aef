#pragma once

/// The signals with which the system would end the program for a write it
/// refuses: past the file-size limit (`ulimit -f`, SIGXFSZ) and into a pipe
/// or socket whose reader has gone (SIGPIPE). Ignored, such a write fails
/// with EFBIG or EPIPE instead, and the writer's own failure path runs: a
/// save keeps the old file, a log line is taken back.
class WriteFailureSignals final
{
public:
    /// Ignores both signals for the whole program. Call it at start-up,
    /// before anything is written.
    static void ignore();
};
