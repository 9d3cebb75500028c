/*
 * Holds a font as a family, a size and face flags, and measures text with it. Measuring borrows
 * the thread's Cairo context and applies the font through the same function that drawing uses, so
 * widths agree with what is painted. Setters ignore unusable families and sizes and keep the
 * former value.
 */
#include <Font.h>

#include "graphics/CairoFont.h"
#include "graphics/ValidUtf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* const kPlainFamily = "DejaVu Sans";
const char* const kFixedFamily = "DejaVu Sans Mono";
const float kPlainSize = 11;

BFont MakeFont(const char* family, uint16 face) {
    BFont font;
    font.SetFamily(family);
    font.SetFace(face);
    return font;
}

const BFont sPlainFont = MakeFont(kPlainFamily, B_REGULAR_FACE);
const BFont sBoldFont = MakeFont(kPlainFamily, B_BOLD_FACE);
const BFont sFixedFont = MakeFont(kFixedFamily, B_REGULAR_FACE);

}  // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() : fFamily(kPlainFamily), fSize(kPlainSize), fFace(B_REGULAR_FACE) {}

// Starts from the plain defaults, which remain when the pointer is null.
BFont::BFont(const BFont* font) : BFont() {
    if (font != nullptr)
        *this = *font;
}

void BFont::SetFamily(const char* family) {
    if (family != nullptr && family[0] != '\0')
        fFamily = family;
}

const char* BFont::Family() const {
    return fFamily.c_str();
}

void BFont::SetSize(float size) {
    // Zero, negative and NaN sizes all fail this test.
    if (size > 0)
        fSize = size;
}

float BFont::Size() const {
    return fSize;
}

void BFont::SetFace(uint16 face) {
    fFace = face;
}

uint16 BFont::Face() const {
    return fFace;
}

float BFont::StringWidth(const char* string) const {
    return string == nullptr ? 0
                             : StringWidth(string, (int32)std::char_traits<char>::length(string));
}

float BFont::StringWidth(const char* string, int32 length) const {
    if (string == nullptr || length <= 0)
        return 0;
    cairo_t* cairo = kit::MeasuringContext();
    // The context still carries the font of the thread's previous measurement, so it is set again
    // each time.
    kit::SetCairoFont(cairo, *this);
    const std::string text = kit::ValidUtf8(string, length);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    // The advance, unlike the inked width, counts trailing spaces.
    return (float)extents.x_advance;
}

void BFont::GetHeight(font_height* height) const {
    if (height == nullptr)
        return;
    cairo_t* cairo = kit::MeasuringContext();
    kit::SetCairoFont(cairo, *this);
    cairo_font_extents_t extents;
    cairo_font_extents(cairo, &extents);
    height->ascent = std::ceil((float)extents.ascent);
    height->descent = std::ceil((float)extents.descent);
    // What the line height leaves beyond ascent and descent, rounded up and never negative: 14 -
    // 10.2 - 2.6 = 1.2 would give 2.
    height->leading =
        std::max(0.0f, std::ceil((float)(extents.height - extents.ascent - extents.descent)));
}

bool BFont::operator==(const BFont& other) const {
    return fFamily == other.fFamily && fSize == other.fSize && fFace == other.fFace;
}
