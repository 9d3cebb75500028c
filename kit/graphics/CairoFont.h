// The kit's fonts on a Cairo context: the same face and options for drawing
// and for measuring.
#ifndef KIT_GRAPHICS_CAIRO_FONT_H
#define KIT_GRAPHICS_CAIRO_FONT_H

#include <Font.h>

#include <cairo.h>

namespace kit {

// Selects `font` on `cairo`, with the kit's text antialiasing and hinting.
void SetCairoFont(cairo_t* cairo, const BFont& font);

// A context of this thread for measuring text (never drawn on).
cairo_t* MeasuringContext();

}  // namespace kit

#endif
