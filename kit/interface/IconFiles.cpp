/*
 * Loads square PNG files through cairo and hands them on as rows of ARGB pixels with straight
 * alpha. ReadThemeIcons builds a path for each wanted size and keeps what ReadIconFile finds
 * there. ReadIconFile repaints the file into one known pixel format, then passes each pixel
 * through Unpremultiplied. A size that yields no icon is skipped, and the later sizes are still
 * tried.
 */
#include "interface/IconFiles.h"

#include <cairo.h>

namespace kit {

namespace {

// Cairo holds colour multiplied by alpha; an icon holds it as it is.
uint32 Unpremultiplied(uint32 pixel) {
    const uint32 alpha = pixel >> 24;
    // A fully transparent pixel has no colour to recover, and the division below needs a nonzero
    // alpha.
    if (alpha == 0)
        return 0;
    uint32 straight = alpha << 24;
    for (int shift : {16, 8, 0}) {
        const uint32 channel = (pixel >> shift) & 0xff;
        // Half of alpha is added to round to nearest: alpha 128 and channel 64 give (16320 + 64) /
        // 128 = 128. A channel larger than its alpha would exceed 255, so the result is capped
        // before it can spill into the next channel.
        const uint32 value = (channel * 255 + alpha / 2) / alpha;
        straight |= (value > 255 ? 255 : value) << shift;
    }
    return straight;
}

}  // namespace

std::optional<WindowIcon> ReadIconFile(const std::string& path, int32 size) {
    cairo_surface_t* file = cairo_image_surface_create_from_png(path.c_str());
    const bool fits = cairo_surface_status(file) == CAIRO_STATUS_SUCCESS &&
                      cairo_image_surface_get_width(file) == size &&
                      cairo_image_surface_get_height(file) == size;
    if (!fits) {
        // Cairo returns a surface object even when loading fails, so it is released on this path
        // too.
        cairo_surface_destroy(file);
        return std::nullopt;
    }
    // Cairo loads a PNG as ARGB32, as RGB24 when it has no alpha, or in a
    // wider format; painted, each becomes ARGB32.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cairo = cairo_create(image);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo, file, 0, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(file);
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(image);

    std::optional<WindowIcon> icon;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        icon.emplace();
        icon->width = size;
        icon->height = size;
        icon->argb.reserve(static_cast<size_t>(size) * size);
        for (int32 y = 0; y < size; y++) {
            // Rows are stepped by the stride, in bytes, because cairo may pad them.
            const uint32* row = reinterpret_cast<const uint32*>(data + y * stride);
            for (int32 x = 0; x < size; x++)
                icon->argb.push_back(Unpremultiplied(row[x]));
        }
    }
    cairo_surface_destroy(image);
    return icon;
}

std::vector<WindowIcon> ReadThemeIcons(const std::string& prefix, const std::string& name,
                                       const std::vector<int32>& sizes) {
    std::vector<WindowIcon> icons;
    for (int32 size : sizes) {
        const std::string side = std::to_string(size);
        std::optional<WindowIcon> icon = ReadIconFile(
            prefix + "share/icons/hicolor/" + side + "x" + side + "/apps/" + name + ".png", size);
        if (icon)
            icons.push_back(std::move(*icon));
    }
    return icons;
}

}  // namespace kit
