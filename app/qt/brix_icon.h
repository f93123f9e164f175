// The program's icon, drawn here: a wall of three courses of bricks on a
// blue tile. Used for the window, the About box and the desktop entry.
#pragma once

#include <QIcon>
#include <QImage>

namespace brix::gui {

// The icon at size by size pixels, transparent around the tile.
QImage BrixIconImage(int size);

// The icon at the usual sizes.
QIcon BrixIcon();

}  // namespace brix::gui
