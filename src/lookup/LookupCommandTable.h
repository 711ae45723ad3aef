#pragma once

#include <QtGlobal>

#include <optional>

/// What one lookup command asks for.
struct LookupCommand
{
    int id;
    /// Every row of the domain list, else the highlighted rows.
    bool all;
    quint32 mask;
};

/// The lookup command with this id; nothing for another id.
std::optional<LookupCommand> FindLookupCommand(int commandId);
