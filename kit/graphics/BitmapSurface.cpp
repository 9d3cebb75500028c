/*
 * Turns a bitmap into a Cairo image surface for drawing. Where the pixel layout already matches
 * Cairo's, the surface is a view of the bitmap's own memory; otherwise the pixels are converted
 * one by one into a new ARGB32 surface. The caller destroys the surface in both cases, and must
 * keep the bitmap alive as long as a view of it is in use.
 */
#include "graphics/BitmapSurface.h"

#include "graphics/SystemPalette.h"

#include <Bitmap.h>

#include <cstring>

namespace kit {

namespace {

// Cairo's ARGB32: one native-endian word a pixel, colours premultiplied.
uint32 Pack(uint8 red, uint8 green, uint8 blue, uint8 alpha) {
    // Adding 127 rounds to the nearest value: 201 at alpha 128 gives (25728 + 127) / 255 = 101,
    // where plain division gives 100. The result does not exceed alpha, as premultiplied colour
    // requires.
    auto premultiply = [alpha](uint8 value) { return (uint32)(value * alpha + 127) / 255; };
    return ((uint32)alpha << 24) | (premultiply(red) << 16) | (premultiply(green) << 8) |
           premultiply(blue);
}

}  // namespace

cairo_surface_t* ViewBitmapSurface(const BBitmap* bitmap) {
    // B_RGB32 is Cairo's RGB24 on a little-endian machine: blue, green, red
    // and a byte that is not looked at.
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__ || bitmap == nullptr || !bitmap->IsValid() ||
        bitmap->ColorSpace() != B_RGB32)
        return nullptr;
    // Bounds name the last pixel, not the size: a right edge of 9 means 10 pixels.
    const int width = bitmap->Bounds().IntegerWidth() + 1;
    const int height = bitmap->Bounds().IntegerHeight() + 1;
    const int stride = static_cast<int>(bitmap->BytesPerRow());
    // Cairo wants a stride that is a multiple of 4 and holds a whole row.
    if (stride % 4 != 0 || stride < cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width))
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(const_cast<void*>(bitmap->Bits())), CAIRO_FORMAT_RGB24, width,
        height, stride);
    // Cairo reports failure through an error surface, not a null pointer, so the status is tested
    // and that surface released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// `mode` matters for B_RGBA32 and B_CMAP8 pixels only; a view ignores it.
cairo_surface_t* MakeBitmapSurface(const BBitmap* bitmap, drawing_mode mode) {
    if (bitmap == nullptr || !bitmap->IsValid())
        return nullptr;
    if (cairo_surface_t* view = ViewBitmapSurface(bitmap))
        return view;
    const int width = bitmap->Bounds().IntegerWidth() + 1;
    const int height = bitmap->Bounds().IntegerHeight() + 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are written directly, and
    // cairo_surface_mark_dirty() after, so that it does not go on using stale contents.
    cairo_surface_flush(surface);
    const bool useAlpha = mode == B_OP_ALPHA;
    const bool skipMagic = mode == B_OP_OVER || mode == B_OP_ALPHA;
    const rgb_color* palette = SystemPaletteColors();
    const uint8* source = static_cast<const uint8*>(bitmap->Bits());
    uint8* target = cairo_image_surface_get_data(surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; y++) {
        const uint8* in = source + (size_t)y * bitmap->BytesPerRow();
        // Source and target rows advance by their own strides, which may differ.
        uint32* out = reinterpret_cast<uint32*>(target + (size_t)y * targetStride);
        for (int x = 0; x < width; x++) {
            switch (bitmap->ColorSpace()) {
                // Reached when no view could be made, as on a big-endian machine.
                case B_RGB32:
                    out[x] = Pack(in[4 * x + 2], in[4 * x + 1], in[4 * x], 255);
                    break;
                case B_RGBA32:
                    // Bytes lie as blue, green, red, alpha. Outside B_OP_ALPHA the stored alpha is
                    // ignored and the pixel is opaque.
                    out[x] = Pack(in[4 * x + 2], in[4 * x + 1], in[4 * x],
                                  useAlpha ? in[4 * x + 3] : 255);
                    break;
                case B_RGB24:
                    out[x] = Pack(in[3 * x + 2], in[3 * x + 1], in[3 * x], 255);
                    break;
                case B_GRAY8:
                    out[x] = Pack(in[x], in[x], in[x], 255);
                    break;
                case B_CMAP8: {
                    rgb_color color = palette[in[x]];
                    // The magic index stands for a transparent pixel in these modes, written as 0;
                    // in others it is drawn as its palette colour.
                    bool hidden = skipMagic && in[x] == B_TRANSPARENT_MAGIC_CMAP8;
                    out[x] = hidden ? 0 : Pack(color.red, color.green, color.blue, 255);
                    break;
                }
                default:
                    out[x] = 0;
                    break;
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace kit
