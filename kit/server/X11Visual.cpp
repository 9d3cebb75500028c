#include "server/X11Visual.h"

#include "graphics/SystemPalette.h"

#include <X11/Xutil.h>

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

bool HostIsLittleEndian() {
    const uint32 probe = 1;
    return *reinterpret_cast<const unsigned char*>(&probe) == 1;
}

// A visual that shows colour well as it is.
bool IsGoodTrueColor(const XVisualInfo& info) {
    return info.c_class == TrueColor && info.depth >= 15;
}

bool HasColormap(const XVisualInfo& info) {
    return (info.c_class == PseudoColor || info.c_class == StaticColor ||
            info.c_class == GrayScale || info.c_class == StaticGray) &&
           info.depth <= 8 && info.depth >= 4;
}

// Prefers 24 bits, then the deepest up to 30; a 32-bit one (with alpha)
// last, since a compositor would blend it.
int TrueColorRank(const XVisualInfo& info) {
    if (info.depth == 24)
        return 100;
    return info.depth <= 30 ? info.depth : 1;
}

int LowestBit(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

int BitCount(unsigned long mask) {
    int count = 0;
    for (; mask != 0; mask >>= 1)
        count += mask & 1;
    return count;
}

// An 8-bit channel value scaled into the bits of `mask`.
unsigned long Channel(unsigned value, unsigned long mask) {
    const int bits = BitCount(mask);
    const unsigned long top = (1ul << bits) - 1;
    return ((value * top + 127) / 255) << LowestBit(mask);
}

}  // namespace

std::unique_ptr<X11Visual> X11Visual::Choose(::Display* display, std::string* error) {
    const int screen = DefaultScreen(display);
    Visual* defaultVisual = DefaultVisual(display, screen);
    XVisualInfo wanted = {};
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* infos = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    const XVisualInfo* chosen = nullptr;
    const XVisualInfo* defaultInfo = nullptr;
    for (int i = 0; i < count; i++) {
        if (infos[i].visual == defaultVisual)
            defaultInfo = &infos[i];
    }
    if (defaultInfo != nullptr && (IsGoodTrueColor(*defaultInfo) || HasColormap(*defaultInfo))) {
        chosen = defaultInfo;
    } else {
        for (int i = 0; i < count; i++) {
            if (IsGoodTrueColor(infos[i]) &&
                (chosen == nullptr || TrueColorRank(infos[i]) > TrueColorRank(*chosen)))
                chosen = &infos[i];
        }
        for (int i = 0; i < count && chosen == nullptr; i++) {
            if (HasColormap(infos[i]))
                chosen = &infos[i];
        }
    }
    if (chosen == nullptr) {
        if (infos != nullptr)
            XFree(infos);
        if (error != nullptr)
            *error =
                "the X server offers no visual that can show colour (true colour or a colormap)";
        return nullptr;
    }
    Visual* visual = chosen->visual;
    const int depth = chosen->depth;
    const int visualClass = chosen->c_class;
    XFree(infos);

    const bool ownColormap = visual != defaultVisual;
    const Colormap colormap =
        ownColormap ? XCreateColormap(display, RootWindow(display, screen), visual, AllocNone)
                    : DefaultColormap(display, screen);
    return std::unique_ptr<X11Visual>(
        new X11Visual(display, visual, depth, visualClass, colormap, ownColormap));
}

X11Visual::X11Visual(::Display* display, Visual* visual, int depth, int visualClass,
                     Colormap colormap, bool ownColormap)
    : fDisplay(display),
      fVisual(visual),
      fDepth(depth),
      fClass(visualClass),
      fColormap(colormap),
      fOwnColormap(ownColormap) {
    if (IsTrueColor())
        PrepareMasks();
}

X11Visual::~X11Visual() {
    if (fOwnColormap)
        XFreeColormap(fDisplay, fColormap);
    free(fColormapCells);
}

void X11Visual::PrepareMasks() {
    for (unsigned value = 0; value < 256; value++) {
        fRed[value] = Channel(value, fVisual->red_mask);
        fGreen[value] = Channel(value, fVisual->green_mask);
        fBlue[value] = Channel(value, fVisual->blue_mask);
    }
    const unsigned long all =
        fDepth >= (int)(sizeof(unsigned long) * CHAR_BIT) ? ~0ul : (1ul << fDepth) - 1;
    fOpaque = all & ~(fVisual->red_mask | fVisual->green_mask | fVisual->blue_mask);
    fZeroCopy = fDepth == 24 && fVisual->red_mask == 0xff0000 && fVisual->green_mask == 0xff00 &&
                fVisual->blue_mask == 0xff;
}

unsigned long X11Visual::PixelOf(uint8 red, uint8 green, uint8 blue) {
    if (IsTrueColor())
        return fRed[red] | fGreen[green] | fBlue[blue] | fOpaque;
    return ColormapPixel(red, green, blue);
}

unsigned long X11Visual::ColormapPixel(unsigned red, unsigned green, unsigned blue) {
    if (fIndexOf15.empty())
        fIndexOf15.assign(32768, -1);
    const int rgb15 = ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
    if (fIndexOf15[rgb15] < 0)
        fIndexOf15[rgb15] = SystemPaletteIndex(rgb15);
    return PalettePixel(static_cast<uint8>(fIndexOf15[rgb15]));
}

unsigned long X11Visual::PalettePixel(uint8 index) {
    if (fPaletteAllocated[index])
        return fPalettePixels[index];
    const rgb_color color = SystemPaletteColors()[index];
    XColor wanted = {};
    wanted.red = color.red * 0x101;
    wanted.green = color.green * 0x101;
    wanted.blue = color.blue * 0x101;
    wanted.flags = DoRed | DoGreen | DoBlue;
    if (!fColormapFull && XAllocColor(fDisplay, fColormap, &wanted) != 0) {
        fPalettePixels[index] = wanted.pixel;
    } else {
        // The colormap is full: the nearest colour it holds.
        fColormapFull = true;
        const int cells = fVisual->map_entries;
        if (fColormapCells == nullptr) {
            fColormapCells = static_cast<XColor*>(calloc(cells, sizeof(XColor)));
            for (int i = 0; i < cells; i++)
                fColormapCells[i].pixel = i;
            XQueryColors(fDisplay, fColormap, fColormapCells, cells);
        }
        long best = LONG_MAX;
        for (int i = 0; i < cells; i++) {
            const long dr = (fColormapCells[i].red >> 8) - color.red;
            const long dg = (fColormapCells[i].green >> 8) - color.green;
            const long db = (fColormapCells[i].blue >> 8) - color.blue;
            const long distance = dr * dr + dg * dg + db * db;
            if (distance < best) {
                best = distance;
                fPalettePixels[index] = fColormapCells[i].pixel;
            }
        }
    }
    fPaletteAllocated[index] = true;
    return fPalettePixels[index];
}

XImage* X11Visual::ImageOf(cairo_surface_t* surface) {
    assert(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ||
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int byteOrder = HostIsLittleEndian() ? LSBFirst : MSBFirst;

    if (fZeroCopy) {
        // 0x00RRGGBB words in host order (Xlib swaps them for the server),
        // sent as they are.
        XImage* image = XCreateImage(fDisplay, fVisual, 24, ZPixmap, 0,
                                     reinterpret_cast<char*>(data), width, height, 32, stride);
        if (image != nullptr)
            image->byte_order = byteOrder;
        return image;
    }

    XImage* image =
        XCreateImage(fDisplay, fVisual, fDepth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (image == nullptr)
        return nullptr;
    image->data = static_cast<char*>(malloc(static_cast<size_t>(image->bytes_per_line) * height));
    if (image->data == nullptr) {
        XDestroyImage(image);
        return nullptr;
    }
    image->byte_order = byteOrder;

    const bool trueColor = IsTrueColor();
    for (int y = 0; y < height; y++) {
        const uint32* in = reinterpret_cast<const uint32*>(data + static_cast<size_t>(y) * stride);
        char* out = image->data + static_cast<size_t>(y) * image->bytes_per_line;
        for (int x = 0; x < width; x++) {
            const uint32 argb = in[x];
            const unsigned red = (argb >> 16) & 0xff;
            const unsigned green = (argb >> 8) & 0xff;
            const unsigned blue = argb & 0xff;
            const unsigned long pixel = trueColor
                                            ? fRed[red] | fGreen[green] | fBlue[blue] | fOpaque
                                            : ColormapPixel(red, green, blue);
            switch (image->bits_per_pixel) {
                case 32:
                    reinterpret_cast<uint32*>(out)[x] = static_cast<uint32>(pixel);
                    break;
                case 16:
                    reinterpret_cast<uint16*>(out)[x] = static_cast<uint16>(pixel);
                    break;
                case 8:
                    reinterpret_cast<uint8*>(out)[x] = static_cast<uint8>(pixel);
                    break;
                default:
                    XPutPixel(image, x, y, pixel);
                    break;
            }
        }
    }
    return image;
}

void X11Visual::Release(XImage* image, cairo_surface_t* surface) {
    if (image->data == reinterpret_cast<char*>(cairo_image_surface_get_data(surface)))
        image->data = nullptr;  // the surface owns the pixels
    XDestroyImage(image);
}

}  // namespace kit
