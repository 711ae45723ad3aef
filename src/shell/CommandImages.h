#pragma once

#include <QColor>
#include <QIcon>

#include <span>

class CommandRegistry;

// The images of commands, docking panes and status panes. Every image is a
// single-colour picture drawn in the text colour of the colour scheme in
// use, at 16 and 32 pixels, so menus, toolbars and large toolbar buttons
// stay sharp and readable on light and dark schemes alike.

/// The image of a command id (a command that shares another's image gets
/// that one); a null icon for a command without an image. Drawn in the
/// application palette's text colour at the time of the call.
QIcon CommandImage(int commandId);
/// The same, drawn in the given colour.
QIcon CommandImage(int commandId, const QColor& colour);
/// Every command id that has an image, in no particular order.
std::span<const int> CommandsWithImages();

/// The image of a control that opens a menu of other commands.
QIcon MenuImage();

/// The icon of a docking pane (131 lookup queue, 132 domain pad, 130
/// categories, 134 dates, 407 quick help); null for any other pane.
QIcon PaneImage(int paneId);
/// The image of a status-bar pane of the main frame; null when it has none.
QIcon StatusPaneImage(int paneId);

/// Gives every action of the registry that has an image its image. Run again
/// after the colour scheme changes.
void InitCommandImages(CommandRegistry& commands);
