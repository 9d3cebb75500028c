// The visual and colormap that the X11 display's windows use, and the
// conversion of Cairo's pixels into that visual's.
//
// A careful X client takes the screen's default visual when it can show
// colour well (true colour of 15 bits and up, or a colormap of 8 bits), and
// only then looks for a better one. True-colour pixels are packed by the
// visual's masks, whatever its depth (16, 24, 30, 32). On a colormap visual
// the colours come from the platform's own 256-colour palette: each pixel
// takes the nearest palette colour, and each palette colour used is allocated
// once, shared, in the colormap (or the colormap's nearest when it is full).
// Used only under the display's lock.
#ifndef KIT_SERVER_X11_VISUAL_H
#define KIT_SERVER_X11_VISUAL_H

#include <SupportDefs.h>

#include <X11/Xlib.h>
#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace kit {

class X11Visual {
public:
    // The visual for the display's default screen; null, with one line for
    // the user in `error`, when it offers none that can show colour.
    static std::unique_ptr<X11Visual> Choose(::Display* display, std::string* error);
    ~X11Visual();
    X11Visual(const X11Visual&) = delete;
    X11Visual& operator=(const X11Visual&) = delete;

    Visual* Get() const { return fVisual; }
    int Depth() const { return fDepth; }
    Colormap GetColormap() const { return fColormap; }

    // The pixel value of an opaque colour.
    unsigned long PixelOf(uint8 red, uint8 green, uint8 blue);
    // Sends the surface's pixels (ARGB32 or RGB24) to the top left corner of
    // `drawable`, in this visual's format.
    void Put(Drawable drawable, GC gc, cairo_surface_t* surface);

private:
    X11Visual(::Display* display, Visual* visual, int depth, int visualClass, Colormap colormap,
              bool ownColormap);

    bool IsTrueColor() const { return fClass == TrueColor; }
    // Fills the tables that pack true-colour pixels.
    void PrepareMasks();

    // The palette index nearest to a colour (0xRRGGBB).
    uint8 PaletteIndexOf(uint32 rgb);
    // Gives every palette colour that the pixels show an X pixel.
    void AllocateColorsOf(const unsigned char* data, int width, int height, int stride);
    // Gives the palette indices that have none an X pixel: every request
    // goes out before the first answer is awaited, one round trip for all.
    void AllocatePalette(const std::vector<uint8>& indices);
    // The colormap's nearest colour to a palette index, once it is full.
    unsigned long NearestInColormap(uint8 index);

    // Converts `rows` rows of Cairo pixels into the first rows of `image`.
    void ConvertRows(const unsigned char* data, int stride, int width, int rows, XImage* image);

    ::Display* fDisplay;
    Visual* fVisual;
    int fDepth;
    int fClass;
    Colormap fColormap;
    bool fOwnColormap;

    // True colour: each channel's contribution to a pixel, by its 8-bit value.
    uint32 fRed[256];
    uint32 fGreen[256];
    uint32 fBlue[256];
    uint32 fOpaque = 0;      // bits beyond the colour masks (alpha), all set
    bool fZeroCopy = false;  // pixels are Cairo's own 0x00RRGGBB words

    // Colormap: one more than the palette index of each 15-bit colour met so
    // far (0 for one not yet met), and the X pixel of each palette index,
    // once it has one. Worked out as colours come, which costs far less than
    // the whole 32768-colour map.
    std::vector<uint8> fIndexOf15;
    unsigned long fPalettePixels[256];
    bool fPaletteAllocated[256] = {};
    bool fColormapFull = false;
    XColor* fColormapCells = nullptr;  // read once the colormap is full

    // The rows of one request in the visual's format, kept between frames.
    std::vector<char> fBand;
};

}  // namespace kit

#endif
