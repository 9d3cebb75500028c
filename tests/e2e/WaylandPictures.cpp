#include "WaylandPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace e2e {

namespace {

// The about box's stripe down its left side, a step darker than its face.
constexpr uint32_t kAboutStripe = 0xb8b8b8;

// A block of the about box's stripe at (x, y), in pixels.
bool StripeAt(cairo_surface_t* screen, int x, int y, int width, int height) {
    for (int row = y; row < y + height; row++) {
        for (int column = x; column < x + width; column++) {
            if (PixelAt(screen, column, row) != kAboutStripe)
                return false;
        }
    }
    return true;
}

int Luminance(uint32_t pixel) {
    return (((pixel >> 16) & 0xff) * 3 + ((pixel >> 8) & 0xff) * 6 + (pixel & 0xff)) / 10;
}

// Pixels in the area that stand out from `colour`, as text and symbols do.
int Contrasting(cairo_surface_t* screen, const Area& area, uint32_t colour) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; y++) {
        for (int x = area.x; x < area.x + area.width; x++)
            count += std::abs(Luminance(PixelAt(screen, x, y)) - Luminance(colour)) > 80;
    }
    return count;
}

}  // namespace

Surface ContentAt(cairo_surface_t* screen, Point origin, double scale) {
    Surface content(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kContentWidth, kContentHeight));
    cairo_t* cr = cairo_create(content.get());
    cairo_scale(cr, 1.0 / scale, 1.0 / scale);
    cairo_set_source_surface(cr, screen, -origin.x * scale, -origin.y * scale);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return content;
}

std::optional<Point> FindMoravelOn(cairo_surface_t* screen) {
    const int width = cairo_image_surface_get_width(screen);
    const int height = cairo_image_surface_get_height(screen);
    for (int y = 0; y + kContentHeight <= height; y++) {
        for (int x = 0; x + kContentWidth <= width; x++) {
            // The buttons' light faces first: few places have all three.
            bool buttons = true;
            for (int left : kButtonLefts)
                buttons = buttons &&
                          IsGrey(PixelAt(screen, x + left + 8, y + kButtonTop + 8), 0xd0, 0xf4);
            // All of it, at its size and opaque: its corners are its own
            // white, which a window growing or fading in (mutter's
            // animation) does not show yet.
            const bool corners =
                PixelAt(screen, x, y) == 0xffffff &&
                PixelAt(screen, x + kContentWidth - 1, y) == 0xffffff &&
                PixelAt(screen, x, y + kContentHeight - 1) == 0xffffff &&
                PixelAt(screen, x + kContentWidth - 1, y + kContentHeight - 1) == 0xffffff;
            if (buttons && corners && ShowsAllControls(ContentAt(screen, Point{x, y}, 1).get()))
                return Point{x, y};
        }
    }
    return std::nullopt;
}

std::optional<Point> FindAboutBoxOn(cairo_surface_t* screen, double scale, const Area& mainWindow) {
    const int width = cairo_image_surface_get_width(screen);
    const int height = cairo_image_surface_get_height(screen);
    const int blockWidth = static_cast<int>(20 * scale), blockHeight = static_cast<int>(60 * scale);
    for (int y = 0; y + blockHeight <= height; y += blockHeight / 2) {
        for (int x = 0; x + blockWidth <= width; x++) {
            const Point middle = {static_cast<int>((x + blockWidth / 2) / scale),
                                  static_cast<int>((y + blockHeight / 2) / scale)};
            if (PixelAt(screen, x, y) == kAboutStripe && !mainWindow.Contains(middle.x, middle.y) &&
                StripeAt(screen, x, y, blockWidth, blockHeight))
                return middle;
        }
    }
    return std::nullopt;
}

std::optional<Point> FindColourOn(cairo_surface_t* screen, uint32_t colour, double scale) {
    const int width = cairo_image_surface_get_width(screen);
    const int height = cairo_image_surface_get_height(screen);
    constexpr int kBlock = 16;
    for (int y = 0; y + kBlock <= height; y += kBlock / 2) {
        for (int x = 0; x + kBlock <= width; x++) {
            bool block = true;
            for (int row = y; block && row < y + kBlock; row++) {
                for (int column = x; block && column < x + kBlock; column++)
                    block = PixelAt(screen, column, row) == colour;
            }
            if (block)
                return Point{static_cast<int>((x + kBlock / 2) / scale),
                             static_cast<int>((y + kBlock / 2) / scale)};
        }
    }
    return std::nullopt;
}

std::optional<TitleBar> FindTitleBarAbove(cairo_surface_t* screen, Point origin) {
    if (origin.y < 1)
        return std::nullopt;
    // The bar's colour: the one most of the row right above the content has.
    std::map<uint32_t, int> colours;
    for (int x = origin.x; x < origin.x + kContentWidth; x++)
        colours[PixelAt(screen, x, origin.y - 1)]++;
    const auto most =
        std::max_element(colours.begin(), colours.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most->second < kContentWidth / 2)
        return std::nullopt;
    const uint32_t colour = most->first;
    // As high as its left end keeps that colour.
    int top = origin.y - 1;
    while (top > 0 && PixelAt(screen, origin.x + 2, top - 1) == colour)
        top--;
    const int height = origin.y - top;
    if (height < 16)
        return std::nullopt;
    // The title, in its middle third, and a symbol at its right end, each
    // stand out from it, as a band of the desktop has nothing that does.
    const Area title = {origin.x + kContentWidth / 3, top, kContentWidth / 3, height};
    const Area close = {origin.x + kContentWidth - height, top, height, height};
    if (Contrasting(screen, title, colour) < 20 || Contrasting(screen, close, colour) < 10)
        return std::nullopt;
    return TitleBar{top, height, Point{origin.x + kContentWidth - height / 2, top + height / 2}};
}

bool IsWhitish(uint32_t pixel) {
    return IsGrey(pixel, 0xf8, 0xff);
}

int CountWhitish(cairo_surface_t* screen, const Area& area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; y++) {
        for (int x = area.x; x < area.x + area.width; x++)
            count += IsWhitish(PixelAt(screen, x, y));
    }
    return count;
}

std::optional<Area> ChangedArea(cairo_surface_t* before, cairo_surface_t* after) {
    const int width = cairo_image_surface_get_width(after);
    const int height = cairo_image_surface_get_height(after);
    if (cairo_image_surface_get_width(before) != width ||
        cairo_image_surface_get_height(before) != height)
        return Area{0, 0, width, height};
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (PixelAt(before, x, y) != PixelAt(after, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return std::nullopt;
    return Area{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace e2e
