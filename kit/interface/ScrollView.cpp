/*
 * Puts a border and up to two scroll bars around a target view. The constructor derives its own
 * frame from the target's, places the bars beside it and adds all of them as children; the bars
 * are given the target to scroll. Draw() paints just the border, whose colour depends on the
 * highlight flag.
 */
#include <ScrollView.h>

namespace {

float BorderWidth(border_style border) {
    switch (border) {
        case B_FANCY_BORDER:
            return 2;
        case B_PLAIN_BORDER:
            return 1;
        default:
            return 0;
    }
}

// The target's frame grown by the border and the bars: the scroll view's.
BRect FrameAround(BView* target, bool horizontal, bool vertical, border_style border) {
    BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
    float width = BorderWidth(border);
    // A negative inset grows the frame. A target at (10, 10) with a fancy border gives a scroll
    // view at (8, 8); the target then moves to (2, 2) inside it and so keeps its place.
    frame.InsetBy(-width, -width);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    return frame;
}

}  // namespace

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(FrameAround(target, horizontal, vertical, border), name, resizingMode,
            flags | B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(target),
      fHorizontal(nullptr),
      fVertical(nullptr),
      fBorder(border),
      fHighlighted(false) {
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    float width = BorderWidth(border);
    BRect bounds = Bounds();
    // After the bars are taken off below, this is the area the target fills, in the scroll view's
    // own coordinates.
    BRect inside = bounds.InsetByCopy(width, width);
    if (vertical)
        inside.right -= B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        inside.bottom -= B_H_SCROLL_BAR_HEIGHT;
    // The bars lie over the border's inner line.
    float overlap = width > 0 ? width - 1 : 0;
    if (vertical) {
        // The bar starts right after the target. With both bars present, each ends where the
        // target ends, which leaves the corner between them free.
        BRect frame(inside.right + 1, overlap, inside.right + 1 + B_V_SCROLL_BAR_WIDTH,
                    horizontal ? inside.bottom : bounds.bottom - overlap);
        fVertical = new BScrollBar(frame, "_VSB_", target, 0, 0, B_VERTICAL);
    }
    if (horizontal) {
        BRect frame(overlap, inside.bottom + 1, vertical ? inside.right : bounds.right - overlap,
                    inside.bottom + 1 + B_H_SCROLL_BAR_HEIGHT);
        fHorizontal = new BScrollBar(frame, "_HSB_", target, 0, 0, B_HORIZONTAL);
    }
    if (target != nullptr) {
        // AddChild() refuses a view that already has a parent, so the target must come without
        // one.
        target->MoveTo(width, width);
        AddChild(target);
    }
    if (fVertical != nullptr)
        AddChild(fVertical);
    if (fHorizontal != nullptr)
        AddChild(fHorizontal);
}

// The BView destructor deletes the remaining children, so the target and the bars go with the
// scroll view unless they were removed before.
BScrollView::~BScrollView() {}

void BScrollView::Draw(BRect) {
    rgb_color high = HighColor();
    BRect bounds = Bounds();
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    rgb_color focus = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
    if (fBorder == B_FANCY_BORDER) {
        BRect outer = bounds;
        BRect inner = bounds.InsetByCopy(1, 1);
        // Outer line: shadow above and to the left, light below and right.
        SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
        StrokeLine(outer.LeftBottom(), outer.LeftTop());
        // Goes on from the pen location, which the line before left at the upper left corner; the
        // order of these calls matters.
        StrokeLine(outer.RightTop());
        SetHighColor(tint_color(panel, B_LIGHTEN_MAX_TINT));
        StrokeLine(outer.RightTop() + BPoint(0, 1), outer.RightBottom());
        StrokeLine(outer.LeftBottom() + BPoint(1, 0));
        // Inner line: dark above and to the left, the panel below and right;
        // all of it in the focus colour while highlighted.
        SetHighColor(fHighlighted ? focus : tint_color(panel, B_DARKEN_4_TINT));
        StrokeLine(inner.LeftBottom(), inner.LeftTop());
        StrokeLine(inner.RightTop());
        if (!fHighlighted)
            SetHighColor(panel);
        StrokeLine(inner.RightTop() + BPoint(0, 1), inner.RightBottom());
        StrokeLine(inner.LeftBottom() + BPoint(1, 0));
    } else if (fBorder == B_PLAIN_BORDER) {
        SetHighColor(fHighlighted ? focus : tint_color(panel, B_DARKEN_3_TINT));
        StrokeRect(bounds);
    }
    SetHighColor(high);
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const {
    // Null for a bar that was not asked for in the constructor.
    return direction == B_VERTICAL ? fVertical : fHorizontal;
}

BView* BScrollView::Target() const {
    return fTarget;
}

border_style BScrollView::Border() const {
    return fBorder;
}

status_t BScrollView::SetBorderHighlighted(bool highlighted) {
    // Without a border there is nothing to highlight, and the flag stays false.
    if (fBorder == B_NO_BORDER)
        return B_ERROR;
    if (highlighted != fHighlighted) {
        fHighlighted = highlighted;
        Invalidate();
    }
    return B_OK;
}

bool BScrollView::IsBorderHighlighted() const {
    return fHighlighted;
}
