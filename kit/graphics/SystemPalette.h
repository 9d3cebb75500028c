// The system palette's 256 colours alone, for drawing B_CMAP8 pixels. They
// cost nothing to get; system_colors() adds the maps from colours back to
// indices, which take a while to build and which drawing does not need.
#ifndef KIT_GRAPHICS_SYSTEM_PALETTE_H
#define KIT_GRAPHICS_SYSTEM_PALETTE_H

#include <GraphicsDefs.h>

namespace kit {

// The colours of indices 0 to 255, the same as system_colors()->color_list.
const rgb_color* SystemPaletteColors();

// The index nearest to a 15-bit colour (5:5:5), the same as
// system_colors()->index_map[rgb15], worked out for that colour alone.
uint8 SystemPaletteIndex(int rgb15);

}  // namespace kit

#endif
