// A bitmap's pixels as a Cairo image of its own, for drawing: the image does
// not refer to the bitmap, so a picture that keeps it outlives the bitmap.
#ifndef KIT_GRAPHICS_BITMAP_SURFACE_H
#define KIT_GRAPHICS_BITMAP_SURFACE_H

#include <InterfaceDefs.h>

#include <cairo.h>

class BBitmap;

namespace kit {

// A new ARGB32 image of the bitmap, or null for a bitmap without pixels. The
// pixels are opaque except that B_OP_ALPHA honours B_RGBA32 alpha, and
// B_OP_OVER and B_OP_ALPHA leave out B_TRANSPARENT_MAGIC_CMAP8 pixels.
cairo_surface_t* MakeBitmapSurface(const BBitmap* bitmap, drawing_mode mode);

}  // namespace kit

#endif
