/*
 * Turns ids into icons in two steps: tables map the id to a picture name, then the picture is
 * loaded from the program's resources at two sizes and filled with one colour. Finished icons are
 * kept in a cache by name and colour, which all the public functions share. The resources must be
 * registered before the first picture is loaded, so each function that returns an icon does that
 * first. An id without a name ends as a null icon.
 */
#include "shell/CommandImages.h"

#include "shell/CommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <array>

namespace {

// One row of a table from id to picture. What the id counts depends on the table: commands,
// docking panes or status-bar panes, each looked up separately.
struct Image
{
    int id;
    // The same name is looked for in the folder of each size, so a new picture is wanted at both
    // 16 and 32 pixels.
    const char* name; // file name in the image folders, without ".png"
};

// Commands with an image of their own.
constexpr Image kCommandImages[] = {
    // Projects, printing and the program.
    {57600, "document-new"},
    {57601, "document-open"},
    {57603, "document-save"},
    {2209, "document-save-as"},
    {57607, "document-print"},
    {57609, "document-print-preview"},
    {57606, "document-page-setup"},
    {57616, "document-open-recent"},
    {2116, "folder"},
    {1430, "focus-legacy-systray"},
    {57664, "help-about"},
    // Editing.
    {57643, "edit-undo"},
    {57644, "edit-redo"},
    {57635, "edit-cut"},
    {57634, "edit-copy"},
    {57637, "edit-paste"},
    {57636, "edit-find"},
    {57641, "edit-find-replace"},
    {32857, "document-edit"},
    // Domains.
    {32775, "list-add"},
    {32963, "list-add"},
    {32776, "folder-download"},
    {32780, "list-remove"},
    {32781, "edit-clear-all"},
    {32974, "network-server"},
    // Lookups.
    {32782, "system-search"},
    {32783, "folder-saved-search"},
    {32784, "find-location"},
    {32785, "mark-location"},
    {32797, "media-playback-start"},
    {32796, "media-seek-forward"},
    {32799, "process-stop"},
    {32798, "media-playback-pause"},
    // Views and panes.
    {32800, "x-office-calendar"},
    {32801, "x-office-address-book"},
    {32802, "network-workgroup"},
    {32803, "network-wired"},
    {32807, "view-list"},
    {32808, "view-grid"},
    {32809, "view-paged"},
    {32810, "format-justify-fill"},
    {32889, "format-justify-fill"},
    {32814, "view-list-ordered"},
    {32813, "text-editor"},
    {32917, "x-office-document"},
    {32871, "view-sort-ascending"}, // the alphabet gallery
    // Exporting the selected rows: names, rows as CSV, whois records.
    {32922, "text-x-generic"},
    {2163, "x-office-spreadsheet"},
    {32909, "emblem-documents"},
    // Set-up and looks.
    {2208, "emblem-system"},
    {32853, "text-editor"},
    {32849, "alarm"},
    {32915, "utilities-terminal"},
    {32964, "sidebar-show"},
    {32965, "preferences-color"},
    // Help and the web site.
    {2203, "help-browser"},
    {2112, "go-home"},
    {2114, "help-contents"},
    {2113, "application-x-addon"},
    {2279, "send-to"},
    {2280, "system-users"},
    {2281, "chat-message-new"},
    {2282, "application-rss+xml"},
    {2352, "star-new"},
    {32968, "mail-unread"},
};

struct SharedImage
{
    int id;
    // Must have a row in kCommandImages: sharing is followed for one step only, so pointing at
    // another shared command would find no picture.
    int source; // the command whose image it shows
};

// Commands that show another command's image.
constexpr SharedImage kSharedImages[] = {
    {32858, 32857}, {32859, 32857}, {32870, 32857}, // notes B to D
    {32845, 32782},                                 // whois
    {32862, 57634}, {32863, 57634}, {1455, 57634},  {1454, 57634}, // copying
    {1498, 57634},  {1499, 57634},  {1466, 57634},  {1465, 57634},
    {32815, 32775}, {32816, 32776}, {32817, 32780}, {32818, 32781}, // context menu
    {32819, 32782}, {32820, 32783}, {32821, 32799},
    {32959, 32784}, {32960, 32785},
    {2205, 2203},
    {32923, 32922}, {2159, 2163}, {32910, 32909}, // exporting all rows
    {57639, 57637},                                // paste special
};

// Both ends belong to the range, which makes 15 ids. They all show the picture of 57616.
constexpr int kFirstRecentFile = 57617;
constexpr int kLastRecentFile = 57631;

constexpr Image kPaneImages[] = {
    {131, "view-list-ordered"}, {132, "text-editor"},     {130, "folder"},
    {134, "x-office-calendar"}, {407, "help-browser"},
};

constexpr Image kStatusPaneImages[] = {
    {2376, "emblem-default"},    {32932, "drive-harddisk"},    {32864, "view-list"},
    {32865, "view-reveal"},      {32866, "view-list-ordered"}, {32867, "network-transmit-receive"},
};

// Taking the array by reference keeps its length, so one function serves tables of different
// sizes. The first match wins and an unknown id gives null, which imageIcon accepts.
template <std::size_t N> const char* findName(const Image (&table)[N], int id)
{
    const auto it =
        std::find_if(std::begin(table), std::end(table), [id](const Image& i) { return i.id == id; });
    return it == std::end(table) ? nullptr : it->name;
}

// Reduces an id to one with its own row before the lookup: 57620 becomes 57616 and gives
// document-open-recent, while 57639 becomes 57637 and gives edit-paste.
const char* commandImageName(int id)
{
    if (id >= kFirstRecentFile && id <= kLastRecentFile)
        id = 57616;
    for (const SharedImage& shared : kSharedImages) {
        if (shared.id == id) {
            id = shared.source;
            // Stops at the first match, since id has just changed and must not be compared with
            // the remaining rows.
            break;
        }
    }
    return findName(kCommandImages, id);
}

/// One size of an image in the colour: the picture's shape, filled.
QPixmap tinted(const QString& file, const QColor& colour)
{
    QPixmap shape(file);
    // A picture that could not be loaded goes back as it is, because a painter cannot work on a
    // null pixmap.
    if (shape.isNull())
        return shape;
    QPainter painter(&shape);
    // SourceIn keeps the picture's transparency and replaces its colours, so soft edges stay soft.
    // Any colours in the file itself are lost.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    return shape;
}

QIcon imageIcon(const char* name, const QColor& colour)
{
    if (!name)
        return {};
    // Tinting every action's image again at each scheme change is cheap, but
    // the same icon serves many actions: keep one per name and colour.
    static QHash<QString, QIcon> cache;
    // HexArgb includes the opacity, so two colours that differ only in that get separate entries.
    // Opaque black edit-copy has the key edit-copy#ff000000, shared by 57634 and all commands that
    // borrow its picture.
    const QString key = QString::fromLatin1(name) + colour.name(QColor::HexArgb);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QIcon icon;
    for (const int size : {16, 32}) {
        const QPixmap pixmap =
            tinted(QStringLiteral(":/kestrava/icons/%1/%2.png").arg(size).arg(QLatin1StringView(name)),
                   colour);
        // A missing size is left out and the icon is made from the other one; with neither present
        // it stays null.
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    // Null results are stored as well. A lookup made before the resources are registered would
    // therefore keep that name and colour empty for the rest of the run.
    cache.insert(key, icon);
    return icon;
}

QColor textColour()
{
    // Always the Active group, so the colour does not depend on whether a window has the focus.
    return QApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

} // namespace

// Outside the unnamed namespace: the macro declares the resource's
// initialiser, which lives in the global namespace.
static void initResources()
{
    // The static makes the registration run once, on the first call; later calls cost only a
    // check. Qt needs this explicit step when resources are linked in from a static library.
    static const bool done = [] {
        Q_INIT_RESOURCE(shell);
        return true;
    }();
    Q_UNUSED(done);
}

// Reads the palette at each call. The icon returned holds finished pixels and does not follow a
// later change of colours.
QIcon CommandImage(int commandId)
{
    return CommandImage(commandId, textColour());
}

QIcon CommandImage(int commandId, const QColor& colour)
{
    initResources();
    return imageIcon(commandImageName(commandId), colour);
}

std::span<const int> CommandsWithImages()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    // Ids added to the tables or to the recent-file range are picked up here without further work.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const Image& image : kCommandImages)
            all.push_back(image.id);
        for (const SharedImage& shared : kSharedImages)
            all.push_back(shared.id);
        for (int id = kFirstRecentFile; id <= kLastRecentFile; ++id)
            all.push_back(id);
        return all;
    }();
    return ids;
}

QIcon MenuImage()
{
    initResources();
    // Goes straight to the picture name, as this control has no command id to look up.
    return imageIcon("open-menu", textColour());
}

QIcon PaneImage(int paneId)
{
    initResources();
    // Uses its own table, so a pane id never picks up a command's picture, nor the other way
    // round.
    return imageIcon(findName(kPaneImages, paneId), textColour());
}

QIcon StatusPaneImage(int paneId)
{
    initResources();
    return imageIcon(findName(kStatusPaneImages, paneId), textColour());
}

void InitCommandImages(CommandRegistry& commands)
{
    for (const int id : CommandsWithImages()) {
        // Ids that this registry does not hold are passed over before action() is asked for them.
        // On a repeated run the new text colour makes new cache keys, so the actions get freshly
        // drawn icons.
        if (commands.contains(id))
            commands.action(id)->setIcon(CommandImage(id));
    }
}
