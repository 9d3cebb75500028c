/*
 * Turns drawing calls given in inclusive pixel coordinates into Cairo paths and paints them
 * without antialiasing, so that shapes cover whole pixels. A shape method builds its path first,
 * then _Stroke() or _Fill() picks the source from the drawing state and consumes the path. Strokes
 * run through pixel centres, while fills start at pixel edges and reach one pixel further than the
 * rectangle's width. Text, bitmaps and pictures set sources or fonts of their own, inside a save
 * and restore that leaves the context as it was.
 */
#include "graphics/CairoPainter.h"

#include <atomic>

#include "graphics/BitmapSurface.h"
#include "graphics/CairoFont.h"
#include "graphics/PictureAccess.h"
#include "graphics/ValidUtf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kit {

namespace {

// Pixel (x, y) is the unit square from x, y; a one-pixel line through its
// centre covers exactly that pixel.
const double kHalf = 0.5;

// Colour and pattern helpers work on any context, because _SetSource() also paints its pattern
// tile with this one. Without useAlpha the colour's alpha is ignored and it paints opaque.
void SetColor(cairo_t* cairo, rgb_color color, bool useAlpha) {
    if (useAlpha)
        cairo_set_source_rgba(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                              color.alpha / 255.0);
    else
        cairo_set_source_rgb(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
}

bool IsSolid(const pattern& fill, uint8 bits) {
    for (uint8 row : fill.data) {
        if (row != bits)
            return false;
    }
    return true;
}

// A pen of size 0 or 0.5 still draws a line one unit wide.
double PenWidth(const DrawState& state) {
    return std::max(1.0, (double)state.penSize);
}

// Read at each DrawBitmap() call, so a change affects later drawing only; a recorded picture keeps
// the filter it was recorded with.
std::atomic<bool> sSmoothBitmaps{false};

}  // namespace

void SetSmoothBitmapScaling(bool smooth) {
    sSmoothBitmaps = smooth;
}

// The context is borrowed: no reference is taken, so it must outlive the painter's last call.
CairoPainter::CairoPainter(cairo_t* cairo) : fCairo(cairo) {}

// Leaves the current path alone, so it can be called after the path is built. Erasing paints the
// low colour whatever the pattern, and the two solid patterns avoid making a tile.
void CairoPainter::_SetSource(const DrawState& state) {
    bool useAlpha = state.mode == B_OP_ALPHA;
    if (state.mode == B_OP_ERASE || IsSolid(state.fill, 0x00)) {
        SetColor(fCairo, state.low, useAlpha);
        return;
    }
    if (IsSolid(state.fill, 0xff)) {
        SetColor(fCairo, state.high, useAlpha);
        return;
    }
    // A mixed pattern: an 8 x 8 tile repeated from the view's origin.
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* tileCairo = cairo_create(tile);
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            // The highest bit is the leftmost pixel: a row of 0xaa gives the high colour at x = 0,
            // 2, 4 and 6, and the low colour between them.
            bool high = (state.fill.data[y] & (0x80 >> x)) != 0;
            SetColor(tileCairo, high ? state.high : state.low, useAlpha);
            cairo_rectangle(tileCairo, x, y, 1, 1);
            cairo_fill(tileCairo);
        }
    }
    cairo_destroy(tileCairo);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
    cairo_set_source(fCairo, source);
    // The context now holds the pattern and the pattern holds the tile, so both local references
    // can go.
    cairo_pattern_destroy(source);
    cairo_surface_destroy(tile);
}

void CairoPainter::_Stroke(const DrawState& state) {
    _SetSource(state);
    cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(fCairo, PenWidth(state));
    // Square caps add half the pen width at both ends. A one-pixel line from x = 2 to x = 5 runs
    // from 2.5 to 5.5, and the caps stretch it to 2 and 6, which covers pixels 2 to 5 inclusive.
    cairo_set_line_cap(fCairo, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(fCairo, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(fCairo);
}

void CairoPainter::_Fill(const DrawState& state) {
    _SetSource(state);
    cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
    cairo_fill(fCairo);
}

void CairoPainter::StrokeLine(BPoint start, BPoint end, const DrawState& state) {
    if (start == end) {
        // Cairo draws no caps on a line without a direction: a dot is a square.
        double width = PenWidth(state);
        cairo_rectangle(fCairo, start.x + kHalf - width / 2, start.y + kHalf - width / 2, width,
                        width);
        _Fill(state);
        return;
    }
    cairo_move_to(fCairo, start.x + kHalf, start.y + kHalf);
    cairo_line_to(fCairo, end.x + kHalf, end.y + kHalf);
    _Stroke(state);
}

void CairoPainter::StrokeRect(BRect rect, const DrawState& state) {
    if (!rect.IsValid())
        return;
    // No + 1 here: with left 0 and right 9 the outline runs from 0.5 to 9.5, and a one-pixel pen
    // covers columns 0 and 9.
    cairo_rectangle(fCairo, rect.left + kHalf, rect.top + kHalf, rect.Width(), rect.Height());
    _Stroke(state);
}

void CairoPainter::FillRect(BRect rect, const DrawState& state) {
    if (!rect.IsValid())
        return;
    // Left 0 and right 9 have a Width() of 9 but hold ten pixels.
    cairo_rectangle(fCairo, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
    _Fill(state);
}

void CairoPainter::_RoundRectPath(double x, double y, double width, double height, double xRadius,
                                  double yRadius) {
    // A radius stops at half the side, so opposite corners meet but do not overlap: 8 on a width
    // of 10 becomes 5. The callers' IsValid() check keeps the upper limit from falling below 0,
    // which std::clamp requires.
    xRadius = std::clamp(xRadius, 0.0, width / 2);
    yRadius = std::clamp(yRadius, 0.0, height / 2);
    // Besides being square-cornered, a zero radius would make the scale below singular and put the
    // context into an error state.
    if (xRadius <= 0 || yRadius <= 0) {
        cairo_rectangle(fCairo, x, y, width, height);
        return;
    }
    // Each corner is a quarter ellipse, drawn as a scaled quarter circle.
    const double corners[4][3] = {
        {x + width - xRadius, y + yRadius, -M_PI / 2},
        {x + width - xRadius, y + height - yRadius, 0},
        {x + xRadius, y + height - yRadius, M_PI / 2},
        {x + xRadius, y + yRadius, M_PI},
    };
    // Drops the current point, so that no line leads from it to the first arc. The later arcs are
    // joined by straight lines, which form the sides.
    cairo_new_sub_path(fCairo);
    for (const auto& corner : corners) {
        cairo_save(fCairo);
        cairo_translate(fCairo, corner[0], corner[1]);
        cairo_scale(fCairo, xRadius, yRadius);
        cairo_arc(fCairo, 0, 0, 1, corner[2], corner[2] + M_PI / 2);
        // The path survives the restore, but the scale does not, so a later stroke keeps an even
        // pen width.
        cairo_restore(fCairo);
    }
    cairo_close_path(fCairo);
}

void CairoPainter::StrokeRoundRect(BRect rect, float xRadius, float yRadius,
                                   const DrawState& state) {
    if (!rect.IsValid())
        return;
    _RoundRectPath(rect.left + kHalf, rect.top + kHalf, rect.Width(), rect.Height(), xRadius,
                   yRadius);
    _Stroke(state);
}

void CairoPainter::FillEllipse(BRect rect, const DrawState& state) {
    if (!rect.IsValid())
        return;
    double width = rect.Width() + 1;
    double height = rect.Height() + 1;
    cairo_save(fCairo);
    // The inclusive size gives the centre and radii: columns 0 to 9 are 10 wide, with the centre
    // at 5 and a radius of 5.
    cairo_translate(fCairo, rect.left + width / 2, rect.top + height / 2);
    cairo_scale(fCairo, width / 2, height / 2);
    cairo_new_sub_path(fCairo);
    cairo_arc(fCairo, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(fCairo);
    _Fill(state);
}

void CairoPainter::FillTriangle(BPoint p1, BPoint p2, BPoint p3, const DrawState& state) {
    // The edges belong to the triangle: fill the inside, then the outline.
    cairo_move_to(fCairo, p1.x + kHalf, p1.y + kHalf);
    cairo_line_to(fCairo, p2.x + kHalf, p2.y + kHalf);
    cairo_line_to(fCairo, p3.x + kHalf, p3.y + kHalf);
    cairo_close_path(fCairo);
    _SetSource(state);
    cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
    // Keeps the path for the outline, which uses the same source. The outline is one unit wide
    // whatever the state's pen size.
    cairo_fill_preserve(fCairo);
    cairo_set_line_width(fCairo, 1);
    cairo_set_line_cap(fCairo, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(fCairo, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(fCairo);
}

void CairoPainter::DrawString(const char* string, int32 length, BPoint baseline, const BFont& font,
                              const DrawState& state) {
    if (string == nullptr || length <= 0)
        return;
    const std::string text = ValidUtf8(string, length);
    cairo_save(fCairo);
    SetCairoFont(fCairo, font);
    DrawState textState = state;
    // Text ignores the state's pattern; it takes the high colour, or the low one when erasing.
    textState.fill = B_SOLID_HIGH;
    _SetSource(textState);
    // The baseline row is the last row of the letters' bodies, as the bottom
    // row of an inclusive rectangle is: Cairo's baseline is that row's lower edge.
    cairo_move_to(fCairo, baseline.x, baseline.y + 1);
    cairo_show_text(fCairo, text.c_str());
    cairo_restore(fCairo);
}

void CairoPainter::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination,
                              const DrawState& state) {
    if (!source.IsValid() || !destination.IsValid())
        return;
    cairo_surface_t* image = MakeBitmapSurface(bitmap, state.mode);
    if (image == nullptr)
        return;
    // Whole pixels: the inclusive source maps onto the inclusive destination.
    const double scaleX = (destination.Width() + 1) / (source.Width() + 1);
    const double scaleY = (destination.Height() + 1) / (source.Height() + 1);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_matrix_t matrix;
    // The matrix maps destination to source, and its steps apply last to first: subtract the
    // destination's origin, divide by the scale, add the source's origin. With source columns 0 to
    // 7 drawn into 10 to 25, the scale is 2, and the centre of column 13 maps to (13.5 - 10) / 2 =
    // 1.75, inside source pixel 1.
    cairo_matrix_init_translate(&matrix, source.left, source.top);
    cairo_matrix_scale(&matrix, 1 / scaleX, 1 / scaleY);
    cairo_matrix_translate(&matrix, -destination.left, -destination.top);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern,
                             sSmoothBitmaps ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);

    cairo_save(fCairo);
    cairo_set_source(fCairo, pattern);
    cairo_set_antialias(fCairo, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(fCairo, destination.left, destination.top, destination.Width() + 1,
                    destination.Height() + 1);
    cairo_fill(fCairo);
    // Takes the pattern off the context before the image is finished; otherwise the context would
    // keep a finished surface as its source.
    cairo_restore(fCairo);
    cairo_pattern_destroy(pattern);
    // The image may show the bitmap's own pixels: finishing it gives a
    // recording that drew it a copy of its own, and leaves the bitmap alone.
    cairo_surface_finish(image);
    cairo_surface_destroy(image);
}

void CairoPainter::DrawPicture(const BPicture* picture, BPoint where) {
    // The recording still belongs to the picture, so it is not destroyed here. A null picture or
    // one without a recording draws nothing.
    cairo_surface_t* recording = picture != nullptr ? PictureAccess::Recording(picture) : nullptr;
    if (recording == nullptr)
        return;
    cairo_save(fCairo);
    cairo_set_source_surface(fCairo, recording, where.x, where.y);
    cairo_paint(fCairo);
    cairo_restore(fCairo);
}

}  // namespace kit
