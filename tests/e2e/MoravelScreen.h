// Where Moravel's controls are in its window, and how a screenshot tells
// what they show. Coordinates are in the window's content area.
#ifndef E2E_MORAVEL_SCREEN_H
#define E2E_MORAVEL_SCREEN_H

#include <cairo.h>

namespace e2e {

struct Point {
    int x, y;
};

// The scroll view around the mode list: its bevel spans (10, 10) to
// (138, 94), the rows show in x 12 to 122 and y 12 to 92, and the scroll bar
// lies to their right.
const int kListLeft = 12;
const int kListRight = 122;
const int kListTop = 12;
const int kListBottom = 92;
const Point kScrollDownArrow = {129, 86};
const Point kScrollTrackNearBottom = {129, 75};
const Point kListMiddle = {60, 50};

// Rows are 15 to 17 pixels high, so five show at a time. These points fall
// on one row for any of those heights: row 4 before the list is scrolled, and
// row 7 once it is scrolled to the bottom.
const Point kRowFourUnscrolled = {60, kListTop + 71};
const Point kRowSevenAtBottom = {60, kListTop + 9};

// The command buttons, 101 x 41 pixels each, and the logo, 166 x 61.
const int kButtonLefts[3] = {5, 105, 205};
const int kButtonTop = 115;
const int kButtonWidth = 101;
const int kButtonHeight = 41;
const Point kSaveButton = {55, 135};
const Point kRebootButton = {155, 135};
const Point kCancelButton = {255, 135};
const int kLogoLeft = 145;
const int kLogoTop = 10;
const int kLogoWidth = 166;
const int kLogoHeight = 61;
const Point kLogo = {228, 40};

// A neutral grey (red, green and blue within a few steps of each other)
// between `darkest` and `lightest`.
bool IsGrey(unsigned pixel, unsigned darkest, unsigned lightest);
// Dark enough for text: every channel at most 0x60.
bool IsDark(unsigned pixel);
// The share of the logo's pixels that are not white.
double LogoCoverage(cairo_surface_t* screen);
// Whether the row through y is selected: its highlight leaves no white pixel
// across the list.
bool RowHighlighted(cairo_surface_t* screen, int y);
// Every control is painted: the list shows text, each button its light face
// and the logo its picture.
bool ShowsAllControls(cairo_surface_t* screen);

}  // namespace e2e

#endif
