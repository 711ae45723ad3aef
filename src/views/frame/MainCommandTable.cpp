/*
 * Holds the main frame's commands as constant data: for each id the rule that enables it, the menu
 * it stands in and its text. Nothing here runs a command. The handlers are bound to the same ids
 * elsewhere, as CMainFrame::registerSettingsCommands does for 2208, 32915, 32853, 32851 and 32852,
 * so an id changed in one place must be changed in the other. Callers reach the rows only through
 * the span that MainCommandTable() returns, and they cannot modify them.
 */
#include "views/frame/MainCommandTable.h"

#include <array>

namespace {

using R = CommandRule;
using M = CommandMenu;

// The fields are positional: id, rule, menu, text. Element type and count are deduced from the
// rows, so each row has to spell out MainCommand and a new row needs no count adjusted. No id
// stands twice; keep it so, or a search by id would meet two rules. The rule follows what a
// command works on: 32782 takes the selection and has Sel, 32783 takes the whole list and has
// Rows. With one lookup running and none queued, 32799 is enabled by QueueOrRunning while 32798,
// under Queue, is not. In the texts "&" marks the access key and "&&" shows one ampersand.
constexpr std::array kCommands = {
    // Edit.
    MainCommand{57636, R::Always, M::Edit, "&Find..."},
    MainCommand{32918, R::Always, M::Edit, "Import Domain Data..."},
    MainCommand{32810, R::Always, M::Edit, "Configure C&olumns..."},
    MainCommand{32853, R::Always, M::Edit, "Whois Configuration Editor..."},
    MainCommand{32851, R::Sel, M::Edit, "Basic Whois..."},
    MainCommand{32852, R::Sel, M::Edit, "Whois Server Settings..."},
    MainCommand{32849, R::Always, M::Edit, "Setup Alerts..."},
    MainCommand{2208, R::Always, M::Edit, "General App Settings..."},
    MainCommand{32857, R::Sel, M::Edit, "Add Domain Notes-A"},
    MainCommand{32858, R::Sel, M::Edit, "Add Domain Notes-B"},
    MainCommand{32859, R::Sel, M::Edit, "Add Domain Notes-C"},
    MainCommand{32870, R::Sel, M::Edit, "Add Domain Notes-D"},
    // Manager.
    MainCommand{32775, R::Always, M::Manager, "&Add Domains"},
    MainCommand{32776, R::Always, M::Manager, "&Import Domains"},
    MainCommand{32780, R::Sel, M::Manager, "&Delete Selected Domains"},
    MainCommand{32781, R::Rows, M::Manager, "Delete A&ll Domains"},
    MainCommand{32974, R::Always, M::Manager, "Import From Registrars"},
    MainCommand{32915, R::Always, M::Manager, "Diagnostic Whois Tool"},
    // Lookups.
    MainCommand{32782, R::Sel, M::Lookups, "Domain &Whois Selected"},
    MainCommand{32783, R::Rows, M::Lookups, "&Domain Whois All"},
    MainCommand{32784, R::Sel, M::Lookups, "DNS Check Selected"},
    MainCommand{32785, R::Rows, M::Lookups, "D&NS Check All"},
    MainCommand{32797, R::Rows, M::Lookups, "Lookup &All..."},
    MainCommand{32796, R::Rows, M::Lookups, "&Lookup Some..."},
    MainCommand{32799, R::QueueOrRunning, M::Lookups, "Stop All Loo&kups"},
    MainCommand{32798, R::Queue, M::Lookups, "Stop Som&e Lookups..."},
    // Help.
    MainCommand{32968, R::Always, M::Help, "Latest News..."},
    MainCommand{2112, R::Always, M::Help, "Home Page..."},
    MainCommand{2114, R::Always, M::Help, "Online Help..."},
    MainCommand{2113, R::Always, M::Help, "Product Extras..."},
    MainCommand{57664, R::Always, M::Help, "&About..."},
    // File: the menu is the framework frame's; the open project is saved.
    // The print commands stand in it after the save commands.
    MainCommand{57603, R::Doc, M::NoEntry, "&Save"},
    MainCommand{57606, R::Always, M::NoEntry, ""},
    // Toolbars, status panes and the domain list's context menu.
    MainCommand{32963, R::Always, M::NoEntry, "Quick Add"},
    MainCommand{32864, R::Always, M::NoEntry, ""},
    MainCommand{32866, R::Rows, M::NoEntry, ""},
    MainCommand{32889, R::Always, M::NoEntry, "Configure Columns"},
    MainCommand{32938, R::Sel, M::NoEntry, "Delete Selected Domains"},
    MainCommand{32980, R::Rows, M::NoEntry, "Re&move Duplicates"},
    MainCommand{32957, R::One, M::NoEntry, "Modify Domain Name..."},
    MainCommand{32904, R::Always, M::NoEntry, "Set Write Protect Flag..."},
    MainCommand{32906, R::Always, M::NoEntry, "Unset Write Protect Flag..."},
    MainCommand{32822, R::Always, M::NoEntry, "Copy Selected Rows"},
    MainCommand{32823, R::Always, M::NoEntry, "Copy All Rows"},
    MainCommand{32824, R::Always, M::NoEntry, "&Delete Selected"},
    MainCommand{32825, R::Always, M::NoEntry, "Open in Browser"},
    MainCommand{32871, R::Always, M::NoEntry, ""}, // the alphabet gallery
    // The domain list's own commands on the bars: deleting, the double-click
    // address, printing, copies, exports, re-parsing and its column set-up.
    MainCommand{1459, R::List, M::NoEntry, "&Delete Selected Domains"},
    MainCommand{32936, R::List, M::NoEntry, ""},
    MainCommand{57607, R::List, M::NoEntry, ""},
    MainCommand{57608, R::List, M::NoEntry, ""},
    MainCommand{57609, R::List, M::NoEntry, ""},
    MainCommand{1452, R::List, M::NoEntry, ""},
    MainCommand{1454, R::List, M::NoEntry, ""},
    MainCommand{1455, R::List, M::NoEntry, ""},
    MainCommand{2159, R::List, M::NoEntry, ""},
    MainCommand{2163, R::List, M::NoEntry, ""},
    MainCommand{32862, R::List, M::NoEntry, ""},
    MainCommand{32863, R::List, M::NoEntry, ""},
    MainCommand{32909, R::List, M::NoEntry, ""},
    MainCommand{32910, R::List, M::NoEntry, ""},
    MainCommand{32922, R::List, M::NoEntry, ""},
    MainCommand{32923, R::List, M::NoEntry, ""},
    MainCommand{32953, R::List, M::NoEntry, ""},
    MainCommand{32954, R::List, M::NoEntry, ""},
    // Custom views and categories.
    MainCommand{32839, R::Always, M::NoEntry, "Setup Columns For View A..."},
    MainCommand{32840, R::Always, M::NoEntry, "Setup Columns For View B..."},
    MainCommand{32841, R::Always, M::NoEntry, "Setup Columns For View C..."},
    MainCommand{32842, R::Always, M::NoEntry, "Setup Colors && Font For View A..."},
    MainCommand{32843, R::Always, M::NoEntry, "Setup Colors && Font For View B..."},
    MainCommand{32844, R::Always, M::NoEntry, "Setup Colors && Font For View C..."},
    MainCommand{32903, R::Always, M::NoEntry, "Domain Category Editor..."},
    MainCommand{32919, R::Always, M::NoEntry, "Reorder Categories..."},
    MainCommand{32846, R::Many, M::NoEntry, "Set Categories..."},
    MainCommand{32926, R::One, M::NoEntry, "Edit Categories..."},
    MainCommand{32847, R::Sel, M::NoEntry, "Remove Categories..."},
    // Lookups without a menu entry: the lookup engine runs them.
    MainCommand{1460, R::Sel, M::NoEntry, ""},
    MainCommand{32845, R::Sel, M::NoEntry, ""},
    MainCommand{32786, R::Sel, M::NoEntry, ""},
    MainCommand{32787, R::Rows, M::NoEntry, ""},
    MainCommand{32788, R::Sel, M::NoEntry, ""},
    MainCommand{32789, R::Rows, M::NoEntry, ""},
    MainCommand{32790, R::Sel, M::NoEntry, ""},
    MainCommand{32791, R::Rows, M::NoEntry, ""},
    MainCommand{32792, R::Sel, M::NoEntry, ""},
    MainCommand{32793, R::Rows, M::NoEntry, ""},
    MainCommand{32794, R::Rows, M::NoEntry, ""},
    MainCommand{32795, R::Rows, M::NoEntry, ""},
    MainCommand{32827, R::Always, M::NoEntry, ""},
    MainCommand{32828, R::Always, M::NoEntry, ""},
    MainCommand{32829, R::Sel, M::NoEntry, ""},
    MainCommand{32830, R::Rows, M::NoEntry, ""},
    MainCommand{32831, R::Sel, M::NoEntry, ""},
    MainCommand{32832, R::Rows, M::NoEntry, ""},
    MainCommand{32911, R::Sel, M::NoEntry, ""},
    MainCommand{32912, R::Rows, M::NoEntry, ""},
    MainCommand{32943, R::Rows, M::NoEntry, ""},
    MainCommand{32944, R::Rows, M::NoEntry, ""},
    MainCommand{32945, R::Rows, M::NoEntry, ""},
    MainCommand{32946, R::Rows, M::NoEntry, ""},
    MainCommand{32959, R::Sel, M::NoEntry, ""},
    MainCommand{32960, R::Rows, M::NoEntry, ""},
    // Commands without an entry.
    MainCommand{32964, R::Always, M::NoEntry, ""},
    MainCommand{32967, R::Always, M::NoEntry, ""},
    MainCommand{32973, R::Always, M::NoEntry, ""},
    MainCommand{32969, R::Always, M::NoEntry, "Domain Manager"},
    MainCommand{32970, R::Always, M::NoEntry, "Domain Finder"},
    MainCommand{32971, R::Always, M::NoEntry, "Domain Filter"},
    MainCommand{32972, R::Always, M::NoEntry, "Domain Calendar"},
    MainCommand{32979, R::Doc, M::NoEntry, ""},
    MainCommand{32932, R::Always, M::NoEntry, ""},
    MainCommand{32917, R::ChangeLog, M::NoEntry, "View Domain Record Change Log"},
    MainCommand{32956, R::One, M::NoEntry, "View Raw Whois History"},
    MainCommand{32779, R::Always, M::NoEntry, ""},
    MainCommand{32811, R::Rows, M::NoEntry, "Setup the colors and Font"},
    MainCommand{32850, R::Always, M::NoEntry, "Setup Autoscan"},
    MainCommand{32872, R::Always, M::NoEntry, "Edit Invalid Site IPs"},
    // Commands with no effect.
    MainCommand{32975, R::Sel, M::NoEntry, "Registrar Whois Lookup Selected"},
    MainCommand{32949, R::Always, M::NoEntry, ""},
    MainCommand{32908, R::Always, M::NoEntry, ""},
    MainCommand{32907, R::Always, M::NoEntry, ""},
    MainCommand{32914, R::Always, M::NoEntry, ""},
    MainCommand{32916, R::Always, M::NoEntry, ""},
    MainCommand{32958, R::One, M::NoEntry, ""},
    MainCommand{32924, R::Always, M::NoEntry, ""},
    MainCommand{2376, R::Always, M::NoEntry, ""},
    MainCommand{32868, R::Table, M::NoEntry, ""},
    MainCommand{32869, R::Table, M::NoEntry, ""},
    MainCommand{32867, R::Always, M::NoEntry, ""},
    MainCommand{32966, R::Always, M::NoEntry, "Select Table View"},
};

} // namespace

// The span does not own the rows. They have static storage, so the span and the text pointers in
// it stay valid for the whole run and may be kept. As the array is constexpr, it is complete
// before any dynamic initialization, and even a static object's constructor may call this. A
// caller looking for one command has to search by id, because the rows are grouped by place and
// are not sorted.
std::span<const MainCommand> MainCommandTable()
{
    // The array converts to a span of const elements without copying a row, and the span takes its
    // length from the array, so added rows reach the callers with no change here.
    return kCommands;
}
