/*
 * Turns one flat table of entries into the context menu and also looks captions up in it. The
 * builder walks the table once, top to bottom, with a pointer to the menu being filled: a submenu
 * entry moves that pointer into a new submenu and an end entry moves it back to the top. Commands
 * leave here only as ids, stored as action data, so whoever runs the menu maps the chosen action
 * back to its command.
 */
#include "views/domainlist/DomainListMenu.h"

#include <QCoreApplication>

#include <span>

namespace {

/// One entry: a command, a separator (id 0) or a submenu (id -1, its items
/// follow until the entry with id -2).
struct Entry
{
    // Real commands need a positive id, since zero and the negative values below steer the
    // builder.
    int id;
    const char* text;
};
constexpr int kSeparator = 0;
constexpr int kSubmenu = -1;
constexpr int kEndSubmenu = -2;

// Order here is the order on screen, and every submenu entry needs its end entry, or the items
// after it would land inside the submenu. A single "&" marks the shortcut letter, while "&&" shows
// one ampersand.
constexpr Entry kEntries[] = {
    {kSubmenu, "&Copy To Clipboard"},
    {32862, "Selected Domain Names"},
    {32863, "All Domain Names"},
    {kSeparator, ""},
    {1455, "Selected Rows (Comma Separated)"},
    {1454, "All Rows (Comma Separated)"},
    {kSeparator, ""},
    {1498, "Selected Rows (Tab Separated)"},
    {1499, "All Rows (Tab Separated)"},
    {kSeparator, ""},
    {1466, "Select Columns && Selected Rows..."},
    {1465, "Select Columns && All Rows..."},
    {kEndSubmenu, ""},
    {kSeparator, ""},
    {kSubmenu, "Export"},
    {32826, "Selected To Domain Pad"},
    {kSeparator, ""},
    {2163, "Selected To CSV File"},
    {2159, "All To CSV File"},
    {kSeparator, ""},
    {32922, "Selected Names To Text File"},
    {32923, "All Names To Text File"},
    {kSeparator, ""},
    {32909, "Selected Raw Whois"},
    {32910, "All Raw Whois"},
    {kEndSubmenu, ""},
    {32838, "Edit Registrar Alias..."},
    {kSeparator, ""},
    {32845, "&Whois Check Selected"},
    {32784, "DNS Lookup Selected"},
    {kSeparator, ""},
    {kSubmenu, "Whois Setup"},
    {32851, "Basic Whois Settings..."},
    {32852, "Advanced Whois Settings..."},
    {kSeparator, ""},
    {32853, "TLD && Whois Settings Editor..."},
    {kSeparator, ""},
    {32953, "Parse Registry Whois"},
    {32954, "Parse Registrar Whois"},
    {kSeparator, ""},
    {32915, "Whois Diagnostics Tool"},
    {kEndSubmenu, ""},
    {kSeparator, ""},
    {32780, "&Delete Selected"},
    {32980, "Re&move Duplicates"},
    {kSeparator, ""},
    {1456, "&Select All"},
    {1457, "&Unselect All"},
    {1458, "&Invert Selection"},
    {kSeparator, ""},
    {32957, "Modify Domain Name..."},
    {kSeparator, ""},
    {32904, "Set Write Protect Flag..."},
    {32906, "Unset Write Protect Flag..."},
    {kSeparator, ""},
    {kSubmenu, "Edit Domain Notes"},
    {32857, "Add Domain Notes-A..."},
    {32858, "Add Domain Notes-B..."},
    {32859, "Add Domain Notes-C..."},
    {32870, "Add Domain Notes-D..."},
    {kEndSubmenu, ""},
    {kSeparator, ""},
    {32918, "Import CSV Data..."},
    {kSeparator, ""},
    {1453, "Open in Browser"},
    {kSeparator, ""},
    {32861, "Resize && Auto-Fit Columns"},
};

QString Text(const Entry& entry)
{
    return QCoreApplication::translate("DomainListMenu", entry.text);
}

} // namespace

std::unique_ptr<QMenu> BuildDomainListMenu(const std::function<bool(int)>& enabled)
{
    auto menu = std::make_unique<QMenu>();
    // One pointer is enough because submenus go one level deep: a new one is attached to the top
    // menu, whatever `current` points to.
    QMenu* current = menu.get();
    for (const Entry& entry : kEntries) {
        switch (entry.id) {
        case kSeparator:
            current->addSeparator();
            break;
        case kSubmenu:
            current = menu->addMenu(Text(entry));
            break;
        case kEndSubmenu:
            current = menu.get();
            break;
        default: {
            QAction* action = current->addAction(Text(entry));
            action->setData(entry.id);
            // The callback runs while the menu is being built, once per command, so the state is a
            // snapshot for this menu. It must hold a callable, as an empty std::function throws
            // when called.
            action->setEnabled(enabled(entry.id));
            break;
        }
        }
    }
    return menu;
}

QString DomainListMenuText(int commandId)
{
    // Without this check 0 would match a separator and -1 would return the caption of the first
    // submenu.
    if (commandId <= 0)
        return QString();
    for (const Entry& entry : kEntries)
        if (entry.id == commandId)
            return Text(entry);
    return QString();
}
