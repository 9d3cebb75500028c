/*
 * Reads pixels straight from the memory of Cairo image surfaces to compare them, and saves
 * surfaces as PNG files.
 */
#include "Surface.h"

namespace e2e {

uint32_t PixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // RGB24 leaves the top byte undefined; masking it keeps IsFlat from seeing differences that
    // are not colour.
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
}

bool IsFlat(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // An empty surface counts as flat, and has no pixel (0, 0) to read.
    if (width == 0 || height == 0)
        return true;
    const uint32_t first = PixelAt(surface, 0, 0);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (PixelAt(surface, x, y) != first)
                return false;
        }
    }
    return true;
}

bool SavePng(cairo_surface_t* surface, const std::string& path) {
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace e2e
