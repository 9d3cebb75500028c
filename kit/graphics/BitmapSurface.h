// A bitmap's pixels as a Cairo image for drawing.
#ifndef KIT_GRAPHICS_BITMAP_SURFACE_H
#define KIT_GRAPHICS_BITMAP_SURFACE_H

#include <InterfaceDefs.h>

#include <cairo.h>

class BBitmap;

namespace kit {

// An image of the bitmap, or null for a bitmap without pixels. The pixels
// are opaque except that B_OP_ALPHA honours B_RGBA32 alpha, and B_OP_OVER and
// B_OP_ALPHA leave out B_TRANSPARENT_MAGIC_CMAP8 pixels. A B_RGB32 bitmap is
// shown as it is, without a copy (see ViewBitmapSurface); any other is
// converted into a new ARGB32 image.
cairo_surface_t* MakeBitmapSurface(const BBitmap* bitmap, drawing_mode mode);

// The B_RGB32 bitmap's own pixels as an RGB24 image, or null when its pixels
// cannot be shown so. The image refers to the bitmap: finish it
// (cairo_surface_finish) before the bitmap changes or goes, which gives a
// picture that recorded it a copy of its own.
cairo_surface_t* ViewBitmapSurface(const BBitmap* bitmap);

}  // namespace kit

#endif
