#pragma once

#include <QtGlobal>

/// Which checks a lookup command asks for, per domain.
namespace LookupKindMask {
/// Whois at the tail of the queue, when due.
inline constexpr quint32 kWhois = 0x1;
/// DNS check at the tail, when due.
inline constexpr quint32 kDns = 0x2;
inline constexpr quint32 kPing = 0x4;
inline constexpr quint32 kMx = 0x8;
inline constexpr quint32 kTrademark = 0x10;
inline constexpr quint32 kHomePage = 0x20;
/// Whois at the head of the queue, without the due test.
inline constexpr quint32 kWhoisNow = 0x800;
inline constexpr quint32 kZone = 0x4000;
inline constexpr quint32 kWebVisibility = 0x1017c0;
inline constexpr quint32 kZoneNameServers = 0x400000;
} // namespace LookupKindMask
