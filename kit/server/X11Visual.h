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
    // The surface's pixels (ARGB32 or RGB24) as an image in this visual's
    // format, for XPutImage; free it with XDestroyImage. The image may point
    // into the surface's own memory when their formats agree.
    XImage* ImageOf(cairo_surface_t* surface);
    // Frees an image that ImageOf made of `surface`, leaving the surface's
    // pixels alone.
    static void Release(XImage* image, cairo_surface_t* surface);

private:
    X11Visual(::Display* display, Visual* visual, int depth, int visualClass, Colormap colormap,
              bool ownColormap);

    bool IsTrueColor() const { return fClass == TrueColor; }
    // The pixel for palette index `index`, allocated on first use.
    unsigned long PalettePixel(uint8 index);
    // The pixel of the palette colour nearest to a colour.
    unsigned long ColormapPixel(unsigned red, unsigned green, unsigned blue);
    // Fills the tables that pack true-colour pixels.
    void PrepareMasks();

    ::Display* fDisplay;
    Visual* fVisual;
    int fDepth;
    int fClass;
    Colormap fColormap;
    bool fOwnColormap;

    // True colour: each channel's contribution to a pixel, by its 8-bit value.
    unsigned long fRed[256];
    unsigned long fGreen[256];
    unsigned long fBlue[256];
    unsigned long fOpaque = 0;  // bits beyond the colour masks (alpha), all set
    bool fZeroCopy = false;     // pixels are Cairo's own 0x00RRGGBB words

    // Colormap: the palette index of each 15-bit colour met so far (-1 for
    // one not yet met), and the X pixel of each palette index, once it has
    // one. Worked out as colours come, which costs far less than the whole
    // 32768-colour map.
    std::vector<int16> fIndexOf15;
    unsigned long fPalettePixels[256];
    bool fPaletteAllocated[256] = {};
    bool fColormapFull = false;
    XColor* fColormapCells = nullptr;  // read once the colormap is full
};

}  // namespace kit

#endif
