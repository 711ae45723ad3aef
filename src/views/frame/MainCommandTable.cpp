#include "views/frame/MainCommandTable.h"

#include "lookup/LookupCommandTable.h"

#include <array>

namespace {

using R = CommandRule;
using M = CommandMenu;

constexpr std::array kCommands = {
    // Edit.
    MainCommand{2208, R::Always, M::Edit, "General App Settings..."},
    MainCommand{57636, R::None, M::Edit, "&Find..."},
    MainCommand{32918, R::None, M::Edit, "Import Domain Data..."},
    MainCommand{32810, R::None, M::Edit, "Configure C&olumns..."},
    MainCommand{32853, R::Always, M::Edit, "Whois Configuration Editor..."},
    MainCommand{32851, R::Sel, M::Edit, "Basic Whois..."},
    MainCommand{32852, R::Sel, M::Edit, "Whois Server Settings..."},
    MainCommand{32849, R::None, M::Edit, "Setup Alerts..."},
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
    // Help.
    MainCommand{32968, R::Always, M::Help, "Latest News..."},
    MainCommand{2112, R::Always, M::Help, "Home Page..."},
    MainCommand{2114, R::Always, M::Help, "Online Help..."},
    MainCommand{2113, R::Always, M::Help, "Product Extras..."},
    MainCommand{57664, R::Always, M::Help, "&About..."},
    // File: the menu is the framework frame's; the open project is saved.
    MainCommand{57603, R::Doc, M::NoEntry, "&Save"},
    // Toolbars, status panes and the domain list's context menu.
    MainCommand{32963, R::None, M::NoEntry, "Quick Add"},
    MainCommand{32864, R::None, M::NoEntry, ""},
    MainCommand{32866, R::Rows, M::NoEntry, ""},
    MainCommand{32889, R::None, M::NoEntry, "Configure Columns"},
    MainCommand{1459, R::Sel, M::NoEntry, "&Delete Selected Domains"},
    MainCommand{32938, R::Sel, M::NoEntry, "Delete Selected Domains"},
    MainCommand{32936, R::None, M::NoEntry, ""},
    MainCommand{32980, R::Rows, M::NoEntry, "Re&move Duplicates"},
    MainCommand{32957, R::One, M::NoEntry, "Modify Domain Name..."},
    MainCommand{32904, R::None, M::NoEntry, "Set Write Protect Flag..."},
    MainCommand{32906, R::None, M::NoEntry, "Unset Write Protect Flag..."},
    MainCommand{32822, R::None, M::NoEntry, "Copy Selected Rows"},
    MainCommand{32823, R::None, M::NoEntry, "Copy All Rows"},
    MainCommand{32824, R::None, M::NoEntry, "&Delete Selected"},
    MainCommand{32825, R::None, M::NoEntry, "Open in Browser"},
    // Custom views and categories.
    MainCommand{32839, R::None, M::NoEntry, "Setup Columns For View A..."},
    MainCommand{32840, R::None, M::NoEntry, "Setup Columns For View B..."},
    MainCommand{32841, R::None, M::NoEntry, "Setup Columns For View C..."},
    MainCommand{32842, R::None, M::NoEntry, "Setup Colors && Font For View A..."},
    MainCommand{32843, R::None, M::NoEntry, "Setup Colors && Font For View B..."},
    MainCommand{32844, R::None, M::NoEntry, "Setup Colors && Font For View C..."},
    MainCommand{32903, R::None, M::NoEntry, "Domain Category Editor..."},
    MainCommand{32919, R::None, M::NoEntry, "Reorder Categories..."},
    MainCommand{32846, R::Many, M::NoEntry, "Set Categories..."},
    MainCommand{32926, R::One, M::NoEntry, "Edit Categories..."},
    MainCommand{32847, R::Sel, M::NoEntry, "Remove Categories..."},
    // Commands without an entry.
    MainCommand{32964, R::Always, M::NoEntry, ""},
    MainCommand{32967, R::None, M::NoEntry, ""},
    MainCommand{32973, R::None, M::NoEntry, ""},
    MainCommand{32969, R::None, M::NoEntry, "Domain Manager"},
    MainCommand{32970, R::None, M::NoEntry, "Domain Finder"},
    MainCommand{32971, R::None, M::NoEntry, "Domain Filter"},
    MainCommand{32972, R::None, M::NoEntry, "Domain Calendar"},
    MainCommand{32979, R::Doc, M::NoEntry, ""},
    MainCommand{32932, R::None, M::NoEntry, ""},
    MainCommand{32917, R::None, M::NoEntry, "View Domain Record Change Log"},
    MainCommand{32956, R::One, M::NoEntry, "View Raw Whois History"},
    MainCommand{32779, R::Always, M::NoEntry, ""},
    MainCommand{32811, R::Rows, M::NoEntry, "Setup the colors and Font"},
    MainCommand{32850, R::None, M::NoEntry, "Setup Autoscan"},
    MainCommand{32872, R::None, M::NoEntry, "Edit Invalid Site IPs"},
    // Commands with no effect.
    MainCommand{32975, R::Sel, M::NoEntry, "Registrar Whois Lookup Selected"},
    MainCommand{32949, R::None, M::NoEntry, ""},
    MainCommand{32908, R::None, M::NoEntry, ""},
    MainCommand{32907, R::None, M::NoEntry, ""},
    MainCommand{32914, R::None, M::NoEntry, ""},
    MainCommand{32916, R::None, M::NoEntry, ""},
    MainCommand{32958, R::One, M::NoEntry, ""},
    MainCommand{32924, R::None, M::NoEntry, ""},
    MainCommand{2376, R::None, M::NoEntry, ""},
    MainCommand{32868, R::Table, M::NoEntry, ""},
    MainCommand{32869, R::Table, M::NoEntry, ""},
    MainCommand{32867, R::None, M::NoEntry, ""},
    MainCommand{32966, R::None, M::NoEntry, "Select Table View"},
};

} // namespace

std::span<const MainCommand> MainCommandTable()
{
    return kCommands;
}

bool IsEngineLookupCommand(int id)
{
    return FindLookupCommand(id).has_value();
}
