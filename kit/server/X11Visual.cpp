/*
 * Picks a visual at start, then turns colours and whole Cairo surfaces into its pixels.
 * True-colour pixels are put together from three tables filled once in the constructor, or sent
 * untouched when the layouts agree. On a colormap visual a colour goes to a palette index and from
 * there to an X pixel, both remembered once found. Put must therefore allocate the colours of a
 * surface before it converts any row, and it then sends the image in bands through one reused
 * buffer.
 */
#include "server/X11Visual.h"

#include "graphics/SystemPalette.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <algorithm>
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

// The static classes have cells that cannot be changed, but asking for a colour there still works:
// the server answers with the closest cell.
bool HasColormap(const XVisualInfo& info) {
    return (info.c_class == PseudoColor || info.c_class == StaticColor ||
            info.c_class == GrayScale || info.c_class == StaticGray) &&
           info.depth <= 8 && info.depth >= 4;
}

// Prefers 24 bits, then the deepest up to 30; a 32-bit one (with alpha)
// last, since a compositor would blend it.
int TrueColorRank(const XVisualInfo& info) {
    // Depths 24, 30, 16 and 32 rank 100, 30, 16 and 1.
    if (info.depth == 24)
        return 100;
    return info.depth <= 30 ? info.depth : 1;
}

// The mask 0xf800 gives 11; an empty mask gives 0 instead of looping for ever.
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

// The most image data that one request carries. The server reads a request
// whole into memory of its own, fresh and slow to fault in when the request
// is as large as a frame; converted rows need a buffer of that size only.
const size_t kBandBytes = 64 * 1024 - 64;

// No 0xRRGGBB colour: a start for runs of one colour.
const uint32 kNoColor = 0xffffffff;

// Writes `rows` rows of Cairo pixels into `image`, each pixel through
// `pixelOf`, in a loop of its own for each common pixel size.
template <typename Word, typename PixelOf>
void FillRowsOf(const unsigned char* data, int stride, int width, int rows, XImage* image,
                PixelOf& pixelOf) {
    // Source and target rows have different lengths in bytes, so both addresses are worked out
    // anew for each row.
    for (int y = 0; y < rows; y++) {
        const uint32* in = reinterpret_cast<const uint32*>(data + static_cast<size_t>(y) * stride);
        Word* out =
            reinterpret_cast<Word*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
        for (int x = 0; x < width; x++)
            out[x] = static_cast<Word>(pixelOf(in[x]));
    }
}

template <typename PixelOf>
void FillRows(const unsigned char* data, int stride, int width, int rows, XImage* image,
              PixelOf pixelOf) {
    // The common sizes store whole words in the host's byte order, which holds only because Put
    // sets the image's byte_order to match.
    switch (image->bits_per_pixel) {
        case 32:
            FillRowsOf<uint32>(data, stride, width, rows, image, pixelOf);
            break;
        case 16:
            FillRowsOf<uint16>(data, stride, width, rows, image, pixelOf);
            break;
        case 8:
            FillRowsOf<uint8>(data, stride, width, rows, image, pixelOf);
            break;
        default:
            // Other layouts, such as pixels packed in 24 bits, go through Xlib one by one, which
            // is slower but knows every format.
            for (int y = 0; y < rows; y++) {
                const uint32* in =
                    reinterpret_cast<const uint32*>(data + static_cast<size_t>(y) * stride);
                for (int x = 0; x < width; x++)
                    XPutPixel(image, x, y, pixelOf(in[x]));
            }
            break;
    }
}

// An 8-bit channel value scaled into the bits of `mask`.
unsigned long Channel(unsigned value, unsigned long mask) {
    const int bits = BitCount(mask);
    const unsigned long top = (1ul << bits) - 1;
    // Adding 127 rounds to the nearest step. With the mask 0xf800, 128 becomes (128 * 31 + 127) /
    // 255 = 16, shifted to 0x8000; 0 and 255 map exactly to none and all of the mask's bits.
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
    // The default visual wins even over a deeper one, as it can use the screen's own colormap.
    if (defaultInfo != nullptr && (IsGoodTrueColor(*defaultInfo) || HasColormap(*defaultInfo))) {
        chosen = defaultInfo;
    } else {
        for (int i = 0; i < count; i++) {
            if (IsGoodTrueColor(infos[i]) &&
                (chosen == nullptr || TrueColorRank(infos[i]) > TrueColorRank(*chosen)))
                chosen = &infos[i];
        }
        // A colormap is the last resort, taken only when no true-colour visual was found; the
        // first that fits is used.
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
    // `chosen` points into `infos`, so its fields are copied before the list is freed. The Visual
    // itself belongs to the connection and stays valid.
    Visual* visual = chosen->visual;
    const int depth = chosen->depth;
    const int visualClass = chosen->c_class;
    XFree(infos);

    // A window needs a colormap made for its visual, so any but the default visual gets one of its
    // own. The screen's default colormap is shared and must not be freed, which the destructor
    // tells by this flag.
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

// Makes an Xlib call when the colormap is its own, so the connection must still be open.
X11Visual::~X11Visual() {
    if (fOwnColormap)
        XFreeColormap(fDisplay, fColormap);
    free(fColormapCells);
}

void X11Visual::PrepareMasks() {
    for (unsigned value = 0; value < 256; value++) {
        fRed[value] = static_cast<uint32>(Channel(value, fVisual->red_mask));
        fGreen[value] = static_cast<uint32>(Channel(value, fVisual->green_mask));
        fBlue[value] = static_cast<uint32>(Channel(value, fVisual->blue_mask));
    }
    // Shifting by the full width of the type would be undefined, hence the separate case. Depth 32
    // with 24 colour bits leaves 0xff000000 in fOpaque; depth 24 leaves 0.
    const unsigned long all =
        fDepth >= (int)(sizeof(unsigned long) * CHAR_BIT) ? ~0ul : (1ul << fDepth) - 1;
    fOpaque =
        static_cast<uint32>(all & ~(fVisual->red_mask | fVisual->green_mask | fVisual->blue_mask));
    // Depth 32 is left out even with these masks: its top byte would be shown as alpha, while
    // Cairo leaves that byte undefined in RGB24.
    fZeroCopy = fDepth == 24 && fVisual->red_mask == 0xff0000 && fVisual->green_mask == 0xff00 &&
                fVisual->blue_mask == 0xff;
}

// On a colormap visual the first use of a colour may wait for the server; later uses come from the
// table.
unsigned long X11Visual::PixelOf(uint8 red, uint8 green, uint8 blue) {
    if (IsTrueColor())
        return fRed[red] | fGreen[green] | fBlue[blue] | fOpaque;
    const uint8 index = PaletteIndexOf(uint32(red) << 16 | uint32(green) << 8 | blue);
    if (!fPaletteAllocated[index])
        AllocatePalette({index});
    return fPalettePixels[index];
}

uint8 X11Visual::PaletteIndexOf(uint32 rgb) {
    // Filled on first use, so true-colour visuals never pay for it.
    if (fIndexOf15.empty())
        fIndexOf15.assign(32768, 0);
    // Keeps the top five bits of each channel: 0xff8040 becomes 0x7c00 + 0x200 + 0x8 = 0x7e08.
    // Colours that differ only in the lower bits share an entry.
    const int rgb15 = ((rgb >> 9) & 0x7c00) | ((rgb >> 6) & 0x3e0) | ((rgb >> 3) & 0x1f);
    uint8& known = fIndexOf15[rgb15];
    // The transparent index 255 is never the nearest: one more always fits.
    if (known == 0)
        known = SystemPaletteIndex(rgb15) + 1;
    return known - 1;
}

void X11Visual::AllocateColorsOf(const unsigned char* data, int width, int height, int stride) {
    // Marks the indices already listed, so that none is requested twice and `missing` holds at
    // most 256.
    bool wanted[256] = {};
    std::vector<uint8> missing;
    uint32 last = kNoColor;
    for (int y = 0; y < height; y++) {
        const uint32* in = reinterpret_cast<const uint32*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; x++) {
            // The top byte is masked off, so no colour can equal kNoColor and the first pixel is
            // always looked up.
            const uint32 rgb = in[x] & 0xffffff;
            if (rgb == last)
                continue;
            last = rgb;
            const uint8 index = PaletteIndexOf(rgb);
            if (!fPaletteAllocated[index] && !wanted[index]) {
                wanted[index] = true;
                missing.push_back(index);
            }
        }
    }
    if (!missing.empty())
        AllocatePalette(missing);
}

// Expects indices without a pixel and without duplicates, as both callers ensure; each successful
// request takes a reference to a cell.
void X11Visual::AllocatePalette(const std::vector<uint8>& indices) {
    const rgb_color* palette = SystemPaletteColors();
    std::vector<uint8> refused;
    // After one refusal the server is not asked again, and later colours go straight to the
    // nearest cell.
    if (fColormapFull) {
        refused = indices;
    } else {
        xcb_connection_t* connection = XGetXCBConnection(fDisplay);
        std::vector<xcb_alloc_color_cookie_t> cookies;
        cookies.reserve(indices.size());
        for (uint8 index : indices) {
            const rgb_color color = palette[index];
            // X channels have 16 bits: times 0x101, 0x80 becomes 0x8080 and 0xff becomes 0xffff,
            // the full range.
            cookies.push_back(xcb_alloc_color(connection, fColormap, color.red * 0x101,
                                              color.green * 0x101, color.blue * 0x101));
        }
        for (size_t i = 0; i < indices.size(); i++) {
            xcb_generic_error_t* error = nullptr;
            // A refusal comes back here as a null reply and an error, instead of reaching Xlib's
            // error handler.
            xcb_alloc_color_reply_t* reply = xcb_alloc_color_reply(connection, cookies[i], &error);
            if (reply != nullptr) {
                fPalettePixels[indices[i]] = reply->pixel;
                fPaletteAllocated[indices[i]] = true;
            } else {
                refused.push_back(indices[i]);
            }
            free(reply);
            free(error);
        }
        // Events read with the answers go to Xlib's queue, where the display
        // looks for them before its event thread sleeps.
        XEventsQueued(fDisplay, QueuedAfterReading);
    }
    // A refused index is marked as allocated too, though it borrows a cell, so that its search is
    // done only once.
    for (uint8 index : refused) {
        fColormapFull = true;
        fPalettePixels[index] = NearestInColormap(index);
        fPaletteAllocated[index] = true;
    }
}

unsigned long X11Visual::NearestInColormap(uint8 index) {
    const int cells = fVisual->map_entries;
    if (fColormapCells == nullptr) {
        fColormapCells = static_cast<XColor*>(calloc(cells, sizeof(XColor)));
        // XQueryColors reads the pixel numbers set here and fills in the colours. The result is
        // kept and not read again, so later changes to the colormap go unseen.
        for (int i = 0; i < cells; i++)
            fColormapCells[i].pixel = i;
        XQueryColors(fDisplay, fColormap, fColormapCells, cells);
    }
    const rgb_color color = SystemPaletteColors()[index];
    unsigned long nearest = 0;
    long best = LONG_MAX;
    for (int i = 0; i < cells; i++) {
        // The server's 16-bit channels are brought down to 8 bits to compare with the palette. The
        // largest distance is 3 * 255 * 255 = 195075, which fits easily.
        const long dr = (fColormapCells[i].red >> 8) - color.red;
        const long dg = (fColormapCells[i].green >> 8) - color.green;
        const long db = (fColormapCells[i].blue >> 8) - color.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            nearest = fColormapCells[i].pixel;
        }
    }
    return nearest;
}

// On a colormap visual, AllocateColorsOf must have seen these pixels before, because the X pixels
// are read here without a check that they are set.
void X11Visual::ConvertRows(const unsigned char* data, int stride, int width, int rows,
                            XImage* image) {
    if (IsTrueColor()) {
        FillRows(data, stride, width, rows, image, [this](uint32 argb) {
            return fRed[(argb >> 16) & 0xff] | fGreen[(argb >> 8) & 0xff] | fBlue[argb & 0xff] |
                   fOpaque;
        });
        return;
    }
    // Runs of one colour are common: each run is looked up once.
    uint32 last = kNoColor;
    // Captured by reference along with `last`, so a run carries on from one row to the next within
    // a band.
    uint32 lastPixel = 0;
    FillRows(data, stride, width, rows, image, [&](uint32 argb) {
        const uint32 rgb = argb & 0xffffff;
        if (rgb != last) {
            last = rgb;
            lastPixel = static_cast<uint32>(fPalettePixels[PaletteIndexOf(rgb)]);
        }
        return lastPixel;
    });
}

void X11Visual::Put(Drawable drawable, GC gc, cairo_surface_t* surface) {
    assert(cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 ||
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);

    XImage* image;
    if (fZeroCopy) {
        // 0x00RRGGBB words in host order (Xlib swaps them for the server),
        // sent as they are.
        image = XCreateImage(fDisplay, fVisual, 24, ZPixmap, 0, reinterpret_cast<char*>(data),
                             width, height, 32, stride);
    } else {
        if (!IsTrueColor())
            AllocateColorsOf(data, width, height, stride);
        // One row without data, with 0 as its length, lets Xlib work out the padded bytes per row;
        // height and buffer follow once the band's size is known.
        image = XCreateImage(fDisplay, fVisual, fDepth, ZPixmap, 0, nullptr, width, 1, 32, 0);
    }
    if (image == nullptr)
        return;
    // XCreateImage starts with the server's order, but the pixels are host words; XPutImage swaps
    // them if the two differ.
    image->byte_order = HostIsLittleEndian() ? LSBFirst : MSBFirst;
    // A row of 7680 bytes gives 65472 / 7680 = 8 rows a band. A row longer than the band gives 0,
    // raised to 1, and the inner max keeps the bounds in order for an empty surface.
    const int rows =
        std::clamp(static_cast<int>(kBandBytes / image->bytes_per_line), 1, std::max(1, height));
    if (!fZeroCopy) {
        // One band's rows, converted anew for each band.
        image->height = rows;
        fBand.resize(static_cast<size_t>(image->bytes_per_line) * rows);
        image->data = fBand.data();
    }
    for (int y = 0; y < height; y += rows) {
        const int count = std::min(rows, height - y);
        // Without conversion the image covers the whole surface, so the source row moves with y; a
        // converted band always starts at row 0. XPutImage is done with the data when it returns,
        // so the buffer can be filled again.
        if (fZeroCopy) {
            XPutImage(fDisplay, drawable, gc, image, 0, y, 0, y, width, count);
        } else {
            ConvertRows(data + static_cast<size_t>(y) * stride, stride, width, count, image);
            XPutImage(fDisplay, drawable, gc, image, 0, 0, 0, y, width, count);
        }
    }
    // XDestroyImage would free the data as well, which the image does not own.
    image->data = nullptr;  // the surface's or the band's
    XDestroyImage(image);
}

}  // namespace kit
