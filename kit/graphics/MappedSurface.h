// An image surface whose memory is mapped in whole when it is made: one call,
// which costs far less than a page fault for each page as the pixels are
// first written. For surfaces that are written all over at once, such as a
// window's, whose first frame covers it.
#ifndef KIT_GRAPHICS_MAPPED_SURFACE_H
#define KIT_GRAPHICS_MAPPED_SURFACE_H

#include <cairo.h>

namespace kit {

// A cleared ARGB32 surface of `width` x `height` pixels; null when the memory
// cannot be had so.
cairo_surface_t* MakeMappedSurface(int width, int height);

}  // namespace kit

#endif
