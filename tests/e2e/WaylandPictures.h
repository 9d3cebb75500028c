// What the end-to-end tests read off a Wayland compositor's screen, which
// tells them nothing of where its windows are: Moravel's window and its
// about box found by what they show, its title bar, and what changed.
#ifndef E2E_WAYLAND_PICTURES_H
#define E2E_WAYLAND_PICTURES_H

#include "MoravelScreen.h"
#include "Surface.h"

#include <optional>

namespace e2e {

// Moravel's content in platform pixels.
constexpr int kContentWidth = 316;
constexpr int kContentHeight = 161;

struct Area {
    int x, y, width, height;
    bool Contains(int px, int py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// Moravel's content at `origin` (in the compositor's units) of a screen
// drawn at `scale`, brought back to platform pixels.
Surface ContentAt(cairo_surface_t* screen, Point origin, double scale);
// Where Moravel's main window shows all its controls on a screen at scale
// 1; nothing when it shows nowhere.
std::optional<Point> FindMoravelOn(cairo_surface_t* screen);
// A point inside the about box's stripe on a screen at `scale`, outside
// `mainWindow`, in the compositor's units; nothing when none shows.
std::optional<Point> FindAboutBoxOn(cairo_surface_t* screen, double scale, const Area& mainWindow);

// A point in the compositor's units inside a block of `colour` (16 x 16
// pixels) on a screen at `scale`, the first from the top left; nothing when
// the colour shows nowhere.
std::optional<Point> FindColourOn(cairo_surface_t* screen, uint32_t colour, double scale);

// A title bar drawn by the program itself, right above its content at
// `origin` on a screen at scale 1: a band of one colour across the
// content's width, with the title in it and a button at its right end.
struct TitleBar {
    int top, height;
    Point closeButton;  // the middle of the right-most button
};
std::optional<TitleBar> FindTitleBarAbove(cairo_surface_t* screen, Point origin);

// Whether a pixel is white, or a neutral grey within a few steps of it.
bool IsWhitish(uint32_t pixel);
// How many pixels of the area are whitish.
int CountWhitish(cairo_surface_t* screen, const Area& area);

// The smallest area that holds every pixel in which the two pictures, of
// one size, differ; nothing when they are the same.
std::optional<Area> ChangedArea(cairo_surface_t* before, cairo_surface_t* after);

}  // namespace e2e

#endif
