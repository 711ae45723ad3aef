/*
 * Translates a menu or toolbar command id into the set of rows and the mask of lookup kinds it
 * asks for, by searching a constant table.
 */
#include "lookup/LookupCommandTable.h"

#include "lookup/LookupKindMask.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace LookupKindMask;

// Pairs of (all rows, highlighted rows) commands and their masks; 1460 is
// also the "All Lookups" menu item, which takes the highlighted rows too.
constexpr LookupCommand kCommands[] = {
    {32783, true, kWhois},
    {1460, false, kWhois},
    {32782, false, kWhois},
    {32845, false, kWhoisNow},
    {32785, true, kDns},
    {32784, false, kDns},
    {32789, true, kPing},
    {32788, false, kPing},
    {32795, true, kMx},
    {32794, false, kMx},
    {32793, true, kTrademark},
    {32792, false, kTrademark},
    {32787, true, kHomePage},
    {32786, false, kHomePage},
    {32828, true, 0x40},
    {32827, false, 0x40},
    {32832, true, 0x80},
    {32831, false, 0x80},
    {32830, true, 0x100},
    {32829, false, 0x100},
    {32912, true, 0x1000},
    {32911, false, 0x1000},
    {32944, true, 0x2000},
    {32943, false, 0x2000},
    {32946, true, kZone},
    {32945, false, kZone},
    {32791, true, kWebVisibility},
    {32790, false, kWebVisibility},
    {32960, true, kZoneNameServers},
    {32959, false, kZoneNameServers},
};

} // namespace

// Id 32789 gives all rows with the ping mask, 32788 the same mask for the highlighted rows. The
// ids in the table are distinct, so the order of its lines doesn't affect the answer.
std::optional<LookupCommand> FindLookupCommand(int commandId)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [commandId](const LookupCommand& c) { return c.id == commandId; });
    if (it == std::end(kCommands))
        return std::nullopt;
    // The caller gets a copy, and an empty result tells it that the id belongs to some other
    // command.
    return *it;
}
