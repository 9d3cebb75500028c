// Turns a PNG image into B_CMAP8 pixels: one system palette index a pixel.
#ifndef KIT_TOOLS_CMAP8_IMAGE_H
#define KIT_TOOLS_CMAP8_IMAGE_H

#include <SupportDefs.h>

#include <string>
#include <vector>

namespace kit {

// Reads the PNG at `path`, which must be `width` x `height` pixels, into rows
// of palette indices, top row first, with no padding. A pixel of a palette
// colour keeps that index; any other opaque colour takes the nearest one;
// pixels less than half opaque become B_TRANSPARENT_MAGIC_CMAP8. Returns
// B_OK, or an error with `error` saying what went wrong.
status_t LoadPngAsCmap8(const std::string& path, int32 width, int32 height,
                        std::vector<uint8>* pixels, std::string* error);

}  // namespace kit

#endif
