/*
 * Judges a screenshot by its pixels at the header's fixed coordinates, with pure white as the
 * background. Nothing here waits or keeps state. ShowsAllControls joins the text, button and logo
 * checks into one answer.
 */
#include "MoravelScreen.h"

#include "Surface.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

unsigned Channel(unsigned pixel, int shift) {
    return (pixel >> shift) & 0xff;
}

}  // namespace

bool IsGrey(unsigned pixel, unsigned darkest, unsigned lightest) {
    const unsigned r = Channel(pixel, 16), g = Channel(pixel, 8), b = Channel(pixel, 0);
    const unsigned low = std::min({r, g, b});
    const unsigned high = std::max({r, g, b});
    // With bounds 0xd0 and 0xf4, 0xe8e8f0 passes (spread 8) but 0xe8e8f1 does not.
    return high - low <= 8 && low >= darkest && high <= lightest;
}

bool IsDark(unsigned pixel) {
    return Channel(pixel, 16) <= 0x60 && Channel(pixel, 8) <= 0x60 && Channel(pixel, 0) <= 0x60;
}

double LogoCoverage(cairo_surface_t* screen) {
    int coloured = 0;
    for (int y = kLogoTop; y < kLogoTop + kLogoHeight; y++) {
        for (int x = kLogoLeft; x < kLogoLeft + kLogoWidth; x++)
            coloured += PixelAt(screen, x, y) != 0xffffff;
    }
    // The cast comes first, as integer division would give 0 for all but full coverage.
    return static_cast<double>(coloured) / (kLogoWidth * kLogoHeight);
}

bool RowHighlighted(cairo_surface_t* screen, int y) {
    for (int x = kListLeft; x <= kListRight; x++) {
        if (PixelAt(screen, x, y) == 0xffffff)
            return false;
    }
    return true;
}

bool ShowsAllControls(cairo_surface_t* screen) {
    int text = 0;
    for (int y = kListTop; y <= kListBottom; y++) {
        for (int x = kListLeft; x <= kListRight; x++)
            text += IsDark(PixelAt(screen, x, y));
    }
    if (text < 50)
        return false;
    // An all-black window passes the text and logo checks; only these light faces rule it out.
    for (int left : kButtonLefts) {
        if (!IsGrey(PixelAt(screen, left + 8, kButtonTop + 8), 0xd0, 0xf4))
            return false;
    }
    return LogoCoverage(screen) > 0.5;
}

}  // namespace e2e
