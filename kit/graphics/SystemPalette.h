// The system palette's 256 colours alone, for drawing B_CMAP8 pixels. They
// cost nothing to get; system_colors() adds the maps from colours back to
// indices, which take a while to build and which drawing does not need.
#ifndef KIT_GRAPHICS_SYSTEM_PALETTE_H
#define KIT_GRAPHICS_SYSTEM_PALETTE_H

#include <GraphicsDefs.h>

namespace kit {

// The colours of indices 0 to 255, the same as system_colors()->color_list.
const rgb_color* SystemPaletteColors();

}  // namespace kit

#endif
