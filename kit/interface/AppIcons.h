// The program's own icons, as the display shows them in task bars and window
// switchers: the large (32 x 32, 'ICON') and small (16 x 16, 'MICN') icons of
// the executable's resources, B_CMAP8 pixels through the system palette; and
// the larger sizes, up to 128 x 128, from the PNGs of the program's icons
// installed in the icon theme beside it (interface/IconFiles.h), found by the
// program's file name.
#ifndef KIT_INTERFACE_APP_ICONS_H
#define KIT_INTERFACE_APP_ICONS_H

#include "server/Display.h"

#include <vector>

namespace kit {

// Read once, on first use, from any thread; empty when the program has none.
const std::vector<WindowIcon>& AppIcons();

// `width` x `height` B_CMAP8 pixels as an icon; B_TRANSPARENT_MAGIC_CMAP8 is
// transparent.
WindowIcon IconFromCmap8(const uint8* pixels, int32 width, int32 height);

}  // namespace kit

#endif
