/*
 * Loads a PNG through cairo and maps each pixel to a system palette index. The image is first
 * painted onto an ARGB32 surface, so that the pixel loop has one format to read. Each pixel opaque
 * enough is then turned back to its plain colour and looked up by PaletteIndex.
 */
#include "tools/Cmap8Image.h"

#include <GraphicsDefs.h>

#include <cairo.h>

#include <map>

namespace kit {

namespace {

uint8 PaletteIndex(const color_map* palette, const std::map<uint32, uint8>& exact, uint8 red,
                   uint8 green, uint8 blue) {
    // The exact colour is tried first because index_map keeps only five bits a channel, where
    // eight neighbouring values share a slot. For 255, 128, 0 the slot is (31 << 10) | (16 << 5) |
    // 0 = 32256.
    auto found = exact.find((uint32(red) << 16) | (uint32(green) << 8) | blue);
    if (found != exact.end())
        return found->second;
    return palette->index_map[((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3)];
}

}  // namespace

status_t LoadPngAsCmap8(const std::string& path, int32 width, int32 height,
                        std::vector<uint8>* pixels, std::string* error) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns a surface even on failure, so the status is what tells, and the surface must
    // still be released.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        *error = path + ": " + cairo_status_to_string(cairo_surface_status(png));
        cairo_surface_destroy(png);
        return B_BAD_DATA;
    }
    const int pngWidth = cairo_image_surface_get_width(png);
    const int pngHeight = cairo_image_surface_get_height(png);
    if (pngWidth != width || pngHeight != height) {
        *error = path + ": the image is " + std::to_string(pngWidth) + " x " +
                 std::to_string(pngHeight) + " pixels, not " + std::to_string(width) + " x " +
                 std::to_string(height);
        cairo_surface_destroy(png);
        return B_BAD_VALUE;
    }

    // Whatever format the PNG came in, read it back as premultiplied ARGB32.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(argb);
    // SOURCE copies the alpha along with the colour instead of blending.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    // Cairo asks for a flush before the pixels are read directly.
    cairo_surface_flush(argb);

    const color_map* palette = system_colors();
    std::map<uint32, uint8> exact;
    for (int i = 0; i < 256; i++) {
        const rgb_color& c = palette->color_list[i];
        // The transparent index is kept out, so an opaque pixel of that entry's colour does not
        // match it here. When a colour occurs twice, emplace keeps the lower index.
        if (i != B_TRANSPARENT_MAGIC_CMAP8)
            exact.emplace((uint32(c.red) << 16) | (uint32(c.green) << 8) | c.blue, uint8(i));
    }

    const unsigned char* data = cairo_image_surface_get_data(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    pixels->assign(size_t(width) * size_t(height), 0);
    for (int32 y = 0; y < height; y++) {
        // Rows are found by stride, since cairo may pad them; the output has no padding.
        const uint32* row = reinterpret_cast<const uint32*>(data + size_t(y) * size_t(stride));
        for (int32 x = 0; x < width; x++) {
            const uint32 pixel = row[x];
            const uint32 alpha = pixel >> 24;
            uint8 index = B_TRANSPARENT_MAGIC_CMAP8;
            // This also keeps the division below away from an alpha of 0.
            if (alpha >= 128) {
                auto unpremultiply = [alpha](uint32 c) {
                    // Adding half of alpha rounds to the nearest value: 64 at alpha 128 gives
                    // (16320 + 64) / 128 = 128.
                    return uint8((c * 255 + alpha / 2) / alpha);
                };
                index =
                    PaletteIndex(palette, exact, unpremultiply((pixel >> 16) & 0xff),
                                 unpremultiply((pixel >> 8) & 0xff), unpremultiply(pixel & 0xff));
            }
            (*pixels)[size_t(y) * size_t(width) + size_t(x)] = index;
        }
    }
    cairo_surface_destroy(argb);
    return B_OK;
}

}  // namespace kit
