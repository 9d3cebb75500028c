/*
 * Draws an alert's stripe, icon and already wrapped lines, in that order. SetLines() stores the
 * lines and asks for a redraw. TextBottom() and Draw() both advance by LineHeight(), so the
 * measured end of the text matches what is painted as long as the font stays the same.
 */
#include "interface/AlertView.h"

#include "interface/AlertIcons.h"

#include <cmath>

namespace kit {

AlertView::AlertView(BRect frame, alert_type type)
    : BView(frame, "alert view", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fType(type) {
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

void AlertView::SetLines(std::vector<std::string> lines) {
    fLines = std::move(lines);
    Invalidate();
}

float AlertView::LineHeight() const {
    font_height height;
    GetFontHeight(&height);
    return std::ceil(height.ascent + height.descent + height.leading);
}

float AlertView::TextBottom() const {
    // Inclusive, hence the - 1: two lines of 15 pixels from row 10 end at row 39. Without lines
    // the result is 9, the row above the text.
    return kTextTop + LineHeight() * fLines.size() - 1;
}

void AlertView::Draw(BRect) {
    BRect bounds = Bounds();
    SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_1_TINT));
    FillRect(BRect(bounds.left, bounds.top, bounds.left + kStripeWidth - 1, bounds.bottom));
    DrawAlertIcon(this, fType, BPoint(bounds.left + kIconLeft, bounds.top + kIconTop));

    font_height height;
    GetFontHeight(&height);
    SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
    // The row the first line stands on: an ascent of 12 gives 10 + 12 - 1 = 21.
    float baseline = kTextTop + std::ceil(height.ascent) - 1;
    for (const std::string& line : fLines) {
        DrawString(line.c_str(), BPoint(kTextLeft, baseline));
        baseline += LineHeight();
    }
}

}  // namespace kit
