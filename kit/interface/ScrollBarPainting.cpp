/*
 * Paints a complete scroll bar from a finished layout, from the outside in: the edge, the arrow
 * boxes, the lines beside them, the track and the thumb, which covers part of the track. The
 * colours are derived from the panel colour and the control text colour afresh for each call. A
 * bar without a thumb counts as disabled, which greys its arrows and keeps them from looking
 * pressed. The view's high colour is put back at the end, so each step may change it freely.
 */
#include "interface/ScrollBarPainting.h"

#include "interface/LinePainting.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The members are initialised in the order they are declared, and the tints read `panel`, so it
// has to stay first.
struct Colors {
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    rgb_color edge = tint_color(panel, B_DARKEN_4_TINT);
    rgb_color track = tint_color(panel, B_DARKEN_1_TINT);
    rgb_color trackShadow = tint_color(panel, B_DARKEN_2_TINT);
    rgb_color light = tint_color(panel, B_LIGHTEN_MAX_TINT);
    rgb_color shadow = tint_color(panel, B_DARKEN_2_TINT);
    rgb_color pressed = tint_color(panel, B_DARKEN_1_TINT);
    rgb_color arrow = ui_color(B_CONTROL_TEXT_COLOR);
    rgb_color disabledArrow = tint_color(panel, B_DARKEN_2_TINT);
};

// A raised box: light upper and left lines, shadow lower and right ones.
void DrawRaised(BView* view, BRect box, bool sunk, const Colors& colors) {
    // An arrow of length 0 gives a box that ends before it starts; nothing is drawn for it.
    if (!box.IsValid())
        return;
    view->SetHighColor(sunk ? colors.pressed : colors.panel);
    view->FillRect(box);
    rgb_color upperLeft = sunk ? colors.shadow : colors.light;
    rgb_color lowerRight = sunk ? colors.light : colors.shadow;
    PaintLine(view, box.LeftBottom(), box.LeftTop(), upperLeft);
    PaintLine(view, box.LeftTop(), box.RightTop(), upperLeft);
    // These two lines start one pixel in, so the upper right and lower left corners keep the
    // colour of the upper and left lines.
    PaintLine(view, box.RightTop() + BPoint(0, 1), box.RightBottom(), lowerRight);
    PaintLine(view, box.LeftBottom() + BPoint(1, 0), box.RightBottom(), lowerRight);
}

// An arrow pointing to lower values (up or left) or higher ones, centred.
void DrawArrow(BView* view, BRect box, orientation direction, bool increment, bool enabled,
               const Colors& colors) {
    // Width() is one less than the number of pixels, so this asks for at least seven pixels each
    // way, the width of the arrow.
    if (box.Width() < 6 || box.Height() < 6)
        return;
    float midX = std::floor((box.left + box.right) / 2);
    float midY = std::floor((box.top + box.bottom) / 2);
    // Four pixels deep, seven wide.
    const float depth = 3;
    const float half = 3;
    BPoint tip, base1, base2;
    if (direction == B_VERTICAL) {
        // With midY at 7, the incrementing arrow has its tip at 9 and its base at 6; the
        // decrementing one has its tip at 5 and its base at 8.
        float tipY = increment ? midY + 2 : midY - 2;
        float baseY = increment ? tipY - depth : tipY + depth;
        tip = BPoint(midX, tipY);
        base1 = BPoint(midX - half, baseY);
        base2 = BPoint(midX + half, baseY);
    } else {
        float tipX = increment ? midX + 2 : midX - 2;
        float baseX = increment ? tipX - depth : tipX + depth;
        tip = BPoint(tipX, midY);
        base1 = BPoint(baseX, midY - half);
        base2 = BPoint(baseX, midY + half);
    }
    view->SetHighColor(enabled ? colors.arrow : colors.disabledArrow);
    view->FillTriangle(tip, base1, base2);
}

void DrawGrip(BView* view, BRect thumb, orientation direction, const Colors& colors) {
    bool vertical = direction == B_VERTICAL;
    float length = vertical ? thumb.Height() + 1 : thumb.Width() + 1;
    // The face passed in is two pixels shorter than the thumb, so the grip appears from a thumb
    // length of 14 on.
    if (length < 12)
        return;
    float middle =
        std::floor(vertical ? (thumb.top + thumb.bottom) / 2 : (thumb.left + thumb.right) / 2);
    // Each grip line is a shadow line with a light one after it. The three pairs reach from middle
    // - 4 to middle + 3, eight pixels in all.
    for (float offset : {-3.0f, 0.0f, 3.0f}) {
        float at = middle + offset - 1;
        if (vertical) {
            PaintLine(view, BPoint(thumb.left + 3, at), BPoint(thumb.right - 3, at), colors.shadow);
            PaintLine(view, BPoint(thumb.left + 3, at + 1), BPoint(thumb.right - 3, at + 1),
                      colors.light);
        } else {
            PaintLine(view, BPoint(at, thumb.top + 3), BPoint(at, thumb.bottom - 3), colors.shadow);
            PaintLine(view, BPoint(at + 1, thumb.top + 3), BPoint(at + 1, thumb.bottom - 3),
                      colors.light);
        }
    }
}

}  // namespace

void DrawScrollBar(BView* view, const ScrollBarLayout& layout, const ScrollBarLook& look) {
    const Colors colors;
    rgb_color high = view->HighColor();
    bool vertical = layout.Direction() == B_VERTICAL;
    bool enabled = layout.HasThumb();

    BRect bounds = layout.Bounds();
    view->SetHighColor(colors.edge);
    view->StrokeRect(bounds);

    BRect decrement = layout.Decrement();
    BRect increment = layout.Increment();
    DrawRaised(view, decrement, look.decrementPressed && enabled, colors);
    DrawRaised(view, increment, look.incrementPressed && enabled, colors);
    DrawArrow(view, decrement, layout.Direction(), false, enabled, colors);
    DrawArrow(view, increment, layout.Direction(), true, enabled, colors);

    // The lines between the arrows and the track.
    if (vertical) {
        // decrement.bottom + 1 is the pixel just before the track, which the layout leaves free
        // for this line.
        PaintLine(view, BPoint(bounds.left, decrement.bottom + 1),
                  BPoint(bounds.right, decrement.bottom + 1), colors.edge);
        PaintLine(view, BPoint(bounds.left, increment.top - 1),
                  BPoint(bounds.right, increment.top - 1), colors.edge);
    } else {
        PaintLine(view, BPoint(decrement.right + 1, bounds.top),
                  BPoint(decrement.right + 1, bounds.bottom), colors.edge);
        PaintLine(view, BPoint(increment.left - 1, bounds.top),
                  BPoint(increment.left - 1, bounds.bottom), colors.edge);
    }

    BRect track = layout.Track();
    if (track.IsValid()) {
        view->SetHighColor(colors.track);
        view->FillRect(track);
        // Sunk: a shadow along the upper or left side.
        if (vertical)
            PaintLine(view, track.LeftTop(), track.LeftBottom(), colors.trackShadow);
        else
            PaintLine(view, track.LeftTop(), track.RightTop(), colors.trackShadow);
    }

    BRect thumb = layout.Thumb();
    if (thumb.IsValid()) {
        // Edge lines at both ends of the thumb set it off from the track.
        BRect face = thumb;
        // A thumb of one or two pixels leaves no valid face; it is then just the edge colour, as
        // DrawRaised() and DrawGrip() both return early.
        if (vertical)
            face.InsetBy(0, 1);
        else
            face.InsetBy(1, 0);
        view->SetHighColor(colors.edge);
        view->FillRect(thumb);
        DrawRaised(view, face, false, colors);
        DrawGrip(view, face, layout.Direction(), colors);
    }
    view->SetHighColor(high);
}

}  // namespace kit
