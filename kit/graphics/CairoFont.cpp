/*
 * Puts a BFont onto a Cairo context and keeps a small context per thread for measuring text.
 * Because measuring and drawing both go through SetCairoFont(), text gets the same face, size and
 * hinting in both.
 */
#include "graphics/CairoFont.h"

#include "graphics/FontFiles.h"

namespace kit {

void SetCairoFont(cairo_t* cairo, const BFont& font) {
    const bool bold = (font.Face() & B_BOLD_FACE) != 0;
    const bool italic = (font.Face() & B_ITALIC_FACE) != 0;
    // The kit's own fonts from their files; others through fontconfig.
    if (cairo_font_face_t* face = KitFontFace(font.Family(), bold, italic)) {
        // Cairo takes its own reference, and KitFontFace() keeps the one it returned, so nothing
        // is released here.
        cairo_set_font_face(cairo, face);
    } else {
        cairo_select_font_face(cairo, font.Family(),
                               italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cairo, font.Size());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Rounds advances to whole device pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

namespace {

struct Measuring {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(surface);

    ~Measuring() {
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
};

}  // namespace

// Built on a thread's first call and destroyed when the thread ends, so callers must not destroy
// it.
cairo_t* MeasuringContext() {
    thread_local Measuring measuring;
    return measuring.cairo;
}

}  // namespace kit
