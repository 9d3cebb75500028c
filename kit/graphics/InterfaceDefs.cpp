/*
 * Defines the shared colour and pattern constants, a fixed table of interface colours, and the
 * tinting that derives lighter and darker shades.
 */
#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>

const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};

const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
const pattern B_SOLID_LOW = {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
// Alternate rows 10101010 and 01010101 form a checkerboard.
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

rgb_color ui_color(color_which which) {
    switch (which) {
        case B_PANEL_BACKGROUND_COLOR:
        case B_MENU_BACKGROUND_COLOR:
        case B_CONTROL_BACKGROUND_COLOR:
            return {216, 216, 216, 255};
        case B_WINDOW_TAB_COLOR:
            return {255, 203, 0, 255};
        case B_KEYBOARD_NAVIGATION_COLOR:
            return {0, 0, 229, 255};
        case B_DESKTOP_COLOR:
            return {51, 102, 152, 255};
        case B_MENU_SELECTION_BACKGROUND_COLOR:
            return {115, 120, 184, 255};
        case B_MENU_SELECTED_ITEM_TEXT_COLOR:
        case B_DOCUMENT_BACKGROUND_COLOR:
        case B_SHINE_COLOR:
            return {255, 255, 255, 255};
        case B_CONTROL_HIGHLIGHT_COLOR:
            return {102, 152, 203, 255};
        case B_CONTROL_BORDER_COLOR:
        case B_SHADOW_COLOR:
        case B_MENU_ITEM_TEXT_COLOR:
        case B_PANEL_TEXT_COLOR:
        case B_DOCUMENT_TEXT_COLOR:
        case B_CONTROL_TEXT_COLOR:
            return {0, 0, 0, 255};
    }
    // A value without a case above gets opaque black.
    return {0, 0, 0, 255};
}

// Below 1 the tint moves a channel towards white, 1 keeps it and 2 gives black: 216 becomes 236 at
// 0.5 and 108 at 1.5. Clamping comes before the conversion, since a tint outside 0 to 2 can leave
// the range of a byte. Alpha is unchanged.
rgb_color tint_color(rgb_color color, float tint) {
    auto channel = [tint](uint8 value) -> uint8 {
        float result = tint < 1 ? value + (255 - value) * (1 - tint) : value * (2 - tint);
        return (uint8)std::lround(std::clamp(result, 0.0f, 255.0f));
    };
    return {channel(color.red), channel(color.green), channel(color.blue), color.alpha};
}
