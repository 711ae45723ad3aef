#pragma once

/// Identifiers of the results that workers hand to the main window.
enum class WorkerMessage : int
{
    HttpGetNotify = 1029, ///< an HTTP or registrar API request finished, or its progress
    WhoisResult = 1030,   ///< a whois or RDAP lookup finished
    PingResult = 1032,    ///< a ping test: one echo done, or the whole test
    PingHostResult = 1033,
    MxResult = 1036,
    TtlResult = 1039,
    DnsResult = 1040, ///< a DNS check finished
    ZoneResult = 1041,
};
