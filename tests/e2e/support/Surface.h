// Screenshots as Cairo image surfaces, and what tests ask of them.
#ifndef E2E_SURFACE_H
#define E2E_SURFACE_H

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace e2e {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// The pixel at (x, y) as 0xRRGGBB.
uint32_t PixelAt(cairo_surface_t* surface, int x, int y);
// True when every pixel has the same colour.
bool IsFlat(cairo_surface_t* surface);
// Writes the surface as a PNG file. False when that fails.
bool SavePng(cairo_surface_t* surface, const std::string& path);

}  // namespace e2e

#endif
