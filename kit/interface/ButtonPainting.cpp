/*
 * Paints a push button in layers: the ring of a default button, the face with its border and
 * bevel, then the label and its focus underline. DrawButton() hands one ButtonLook to all the
 * steps and shrinks the face by the ring's width before the face and label are placed in it. Most
 * colours are tints of the panel background, so they follow that system colour. The view's drawing
 * colours are changed and not put back.
 */
#include "interface/ButtonPainting.h"

#include "interface/LinePainting.h"

#include <cmath>
#include <cstring>

namespace kit {

namespace {

rgb_color Panel(float tint) {
    return tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), tint);
}

void DrawFace(BView* view, BRect r, const ButtonLook& look) {
    const rgb_color border = look.enabled ? Panel(B_DARKEN_4_TINT) : Panel(B_DARKEN_2_TINT);
    rgb_color face, light, shadow, softShadow;
    if (look.pressed) {
        face = Panel(B_DARKEN_2_TINT);
        light = Panel(B_DARKEN_3_TINT);  // the shadow falls on the top and left now
        shadow = Panel(B_DARKEN_1_TINT);
        // The same colour as the face, so the inner shadow line disappears while pressed.
        softShadow = face;
    } else {
        face = look.enabled ? Panel(B_LIGHTEN_1_TINT) : Panel(B_LIGHTEN_2_TINT);
        light = ui_color(B_SHINE_COLOR);
        shadow = look.enabled ? Panel(B_DARKEN_2_TINT) : Panel(B_DARKEN_1_TINT);
        softShadow = look.enabled ? Panel(B_DARKEN_1_TINT) : face;
    }

    view->SetHighColor(face);
    // Stays one pixel inside the frame: the border lines cover the rest except the four corner
    // pixels, which keep what was beneath.
    view->FillRect(r.InsetByCopy(1, 1));
    // The border, its corner pixels left to the background.
    PaintLine(view, BPoint(r.left + 1, r.top), BPoint(r.right - 1, r.top), border);
    PaintLine(view, BPoint(r.left + 1, r.bottom), BPoint(r.right - 1, r.bottom), border);
    PaintLine(view, BPoint(r.left, r.top + 1), BPoint(r.left, r.bottom - 1), border);
    PaintLine(view, BPoint(r.right, r.top + 1), BPoint(r.right, r.bottom - 1), border);
    // The bevel.
    PaintLine(view, BPoint(r.left + 1, r.top + 1), BPoint(r.right - 1, r.top + 1), light);
    // The bevel lines meet without overlapping. Light owns the top-right and bottom-left corners,
    // shadow the bottom-right one, which is why these lines start or stop a pixel short.
    PaintLine(view, BPoint(r.left + 1, r.top + 2), BPoint(r.left + 1, r.bottom - 1), light);
    PaintLine(view, BPoint(r.left + 2, r.bottom - 1), BPoint(r.right - 1, r.bottom - 1), shadow);
    PaintLine(view, BPoint(r.right - 1, r.top + 2), BPoint(r.right - 1, r.bottom - 2), shadow);
    // Width() is one less than the number of columns, so on whole pixels a face needs at least 8
    // columns and 8 rows to get the second, softer shadow.
    if (r.Width() > 6 && r.Height() > 6) {
        PaintLine(view, BPoint(r.left + 3, r.bottom - 2), BPoint(r.right - 2, r.bottom - 2),
                  softShadow);
        PaintLine(view, BPoint(r.right - 2, r.top + 3), BPoint(r.right - 2, r.bottom - 3),
                  softShadow);
    }
}

void DrawDefaultRing(BView* view, BRect frame, bool enabled) {
    const rgb_color ring = enabled ? Panel(B_DARKEN_1_TINT) : Panel(B_DARKEN_1_TINT * 0.95f);
    view->SetHighColor(ring);
    // With a ring width of 3 this strokes two nested rectangles, at insets 1 and 2. The rounded
    // outline below takes the outermost pixel, and the face begins at inset 3.
    for (float i = 1; i < kDefaultRingWidth; i++)
        view->StrokeRect(frame.InsetByCopy(i, i));
    view->SetHighColor(enabled ? Panel(B_DARKEN_3_TINT) : Panel(B_DARKEN_2_TINT));
    view->StrokeRoundRect(frame, 2, 2);
}

void DrawLabel(BView* view, BRect r, const char* label, const ButtonLook& look) {
    if (label == nullptr || label[0] == '\0')
        return;
    font_height height;
    view->GetFontHeight(&height);
    const float width = view->StringWidth(label);
    const float shift = look.pressed ? 1 : 0;
    // The + 1 turns Width() into a count of pixels: a face from 0 to 79 and a label 40 wide give
    // (80 - 40) / 2 = 20.
    const float x = std::floor(r.left + (r.Width() + 1 - width) / 2) + shift;
    // Centres the ascent and descent together, then goes down to the baseline. Rows 0 to 23 with
    // ascent 12 and descent 4 give floor(4 + 12 + 0.5) - 1 = 15, so the text fills rows 4 to 19.
    const float y = std::floor(r.top + (r.Height() + 1 - (height.ascent + height.descent)) / 2 +
                               height.ascent + 0.5f) -
                    1 + shift;
    rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
    if (!look.enabled)
        text = Panel(B_DISABLED_LABEL_TINT);
    view->SetHighColor(text);
    view->SetLowColor(Panel(look.pressed ? B_DARKEN_2_TINT : B_LIGHTEN_1_TINT));
    view->DrawString(label, BPoint(x, y));
    if (look.focused) {
        // At most 3 pixels below the baseline, however deep the font's descent. It is taken from
        // y, so it moves with the label when pressed.
        const float underline = y + std::min(3.0f, std::ceil(height.descent));
        PaintLine(view, BPoint(x, underline), BPoint(x + std::ceil(width) - 1, underline),
                  ui_color(B_KEYBOARD_NAVIGATION_COLOR));
    }
}

}  // namespace

void DrawButton(BView* view, BRect frame, const char* label, const ButtonLook& look) {
    BRect face = frame;
    if (look.isDefault) {
        DrawDefaultRing(view, frame, look.enabled);
        // Must come after the ring, which needs the full frame.
        face.InsetBy(kDefaultRingWidth, kDefaultRingWidth);
    }
    DrawFace(view, face, look);
    DrawLabel(view, face, label, look);
}

void DrawFocusFrame(BView* view, BRect frame) {
    view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
    view->StrokeRect(frame);
}

}  // namespace kit
