#pragma once

#include <QString>

#include <optional>

/// The value of the string member `name` of a reply that is one JSON
/// object (a registrar's error reply); nothing when the reply is anything
/// else or has no such string member.
std::optional<QString> JsonReplyMember(const QString& reply, const char* name);
