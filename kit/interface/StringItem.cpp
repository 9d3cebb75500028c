/*
 * A list item that shows one line of text. Update() measures the text and sets the item's size,
 * and DrawItem() paints with the owner's font and restores the owner's colours. SetText() replaces
 * the string without measuring it, so the size stays as it was until Update() runs again.
 */
#include <StringItem.h>

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include <cmath>

namespace {

// Space above and below the text, and before it.
const float kVerticalPadding = 1;
const float kTextInset = 4;

}  // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(text != nullptr ? text : "") {
    // Gives the item a size from the start, measured in the plain font.
    Update(nullptr, be_plain_font);
}

BStringItem::~BStringItem() {}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete) {
    rgb_color high = owner->HighColor();
    rgb_color low = owner->LowColor();
    rgb_color background = IsSelected() ? tint_color(low, B_HIGHLIGHT_BACKGROUND_TINT) : low;
    // An unselected item is filled only for a complete redraw; otherwise its text goes over what
    // is there.
    if (IsSelected() || complete) {
        owner->SetHighColor(background);
        owner->FillRect(frame);
    }
    font_height height;
    owner->GetFontHeight(&height);
    owner->SetLowColor(background);
    owner->SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
    // The baseline is the last row of the letters' bodies.
    owner->DrawString(fText.c_str(), BPoint(frame.left + kTextInset,
                                            frame.top + kVerticalPadding + height.ascent - 1));
    owner->SetHighColor(high);
    owner->SetLowColor(low);
}

void BStringItem::Update(BView*, const BFont* font) {
    BFont measured(font != nullptr ? font : be_plain_font);
    font_height height;
    measured.GetHeight(&height);
    // Rounded up to whole pixels: 9.3 + 2.4 + 0.5 gives 13, and 15 with the padding.
    SetHeight(std::ceil(height.ascent + height.descent + height.leading) + 2 * kVerticalPadding);
    SetWidth(std::ceil(measured.StringWidth(fText.c_str())) + 2 * kTextInset);
}

void BStringItem::SetText(const char* text) {
    fText = text != nullptr ? text : "";
}

const char* BStringItem::Text() const {
    return fText.c_str();
}
