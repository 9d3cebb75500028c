// Constants and small helpers of the interface kit: key codes, modifier keys,
// mouse buttons and transits, view resizing modes and flags, window types,
// looks, feels and flags, border styles and the user interface colours.
#ifndef _INTERFACE_DEFS_H
#define _INTERFACE_DEFS_H

#include <GraphicsDefs.h>
#include <SupportDefs.h>

// Bytes of the keys that have no character of their own (B_KEY_DOWN "bytes").
enum {
    B_HOME = 0x01,
    B_END = 0x04,
    B_BACKSPACE = 0x08,
    B_TAB = 0x09,
    B_ENTER = 0x0a,
    B_RETURN = 0x0a,
    B_PAGE_UP = 0x0b,
    B_PAGE_DOWN = 0x0c,
    B_ESCAPE = 0x1b,
    B_LEFT_ARROW = 0x1c,
    B_RIGHT_ARROW = 0x1d,
    B_UP_ARROW = 0x1e,
    B_DOWN_ARROW = 0x1f,
    B_SPACE = 0x20,
    B_DELETE = 0x7f,
};

// Modifier keys ("modifiers").
enum {
    B_SHIFT_KEY = 0x01,
    B_COMMAND_KEY = 0x02,
    B_CONTROL_KEY = 0x04,
    B_MENU_KEY = 0x08,
    B_CAPS_LOCK = 0x10,
    B_SCROLL_LOCK = 0x20,
    B_OPTION_KEY = 0x40,
    B_NUM_LOCK = 0x80,
};

// Mouse buttons ("buttons").
enum {
    B_PRIMARY_MOUSE_BUTTON = 0x01,
    B_SECONDARY_MOUSE_BUTTON = 0x02,
    B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Where the mouse went, relative to the view that gets MouseMoved.
enum {
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW = 1,
    B_EXITED_VIEW = 2,
    B_OUTSIDE_VIEW = 3,
};

// View resizing modes: how a view's edges follow its parent's when the parent
// is resized. Each edge of the view (left, top, right, bottom) keeps its
// distance to one edge, or the centre, of the parent.
#define _VIEW_TOP_ 1
#define _VIEW_LEFT_ 2
#define _VIEW_BOTTOM_ 3
#define _VIEW_RIGHT_ 4
#define _VIEW_CENTER_ 5
#define _rule(top, left, bottom, right) \
    (((uint32)(top) << 12) | ((uint32)(left) << 8) | ((uint32)(bottom) << 4) | (uint32)(right))

enum {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_ALL_SIDES = _rule(_VIEW_TOP_, _VIEW_LEFT_, _VIEW_BOTTOM_, _VIEW_RIGHT_),
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
    B_FOLLOW_LEFT = _rule(0, _VIEW_LEFT_, 0, _VIEW_LEFT_),
    B_FOLLOW_RIGHT = _rule(0, _VIEW_RIGHT_, 0, _VIEW_RIGHT_),
    B_FOLLOW_LEFT_RIGHT = _rule(0, _VIEW_LEFT_, 0, _VIEW_RIGHT_),
    B_FOLLOW_H_CENTER = _rule(0, _VIEW_CENTER_, 0, _VIEW_CENTER_),
    B_FOLLOW_TOP = _rule(_VIEW_TOP_, 0, _VIEW_TOP_, 0),
    B_FOLLOW_BOTTOM = _rule(_VIEW_BOTTOM_, 0, _VIEW_BOTTOM_, 0),
    B_FOLLOW_TOP_BOTTOM = _rule(_VIEW_TOP_, 0, _VIEW_BOTTOM_, 0),
    B_FOLLOW_V_CENTER = _rule(_VIEW_CENTER_, 0, _VIEW_CENTER_, 0),
};

// View flags.
enum {
    B_WILL_DRAW = 0x0001,              // Draw() is called; without it only the view colour shows
    B_PULSE_NEEDED = 0x0002,           // accepted; the kit sends no pulses
    B_NAVIGABLE = 0x0004,              // Tab and Shift+Tab may give it the focus
    B_NAVIGABLE_JUMP = 0x0008,         // accepted, treated as B_NAVIGABLE
    B_FRAME_EVENTS = 0x0010,           // FrameMoved() and FrameResized() are called
    B_FULL_UPDATE_ON_RESIZE = 0x0020,  // the whole view is repainted when resized
    B_SUBPIXEL_PRECISE = 0x0040,
    B_DRAW_ON_CHILDREN = 0x0080,
    B_INPUT_METHOD_AWARE = 0x0100,
};

enum border_style {
    B_PLAIN_BORDER,
    B_FANCY_BORDER,
    B_NO_BORDER,
};

enum orientation {
    B_HORIZONTAL,
    B_VERTICAL,
};

// Window types, each a combination of a look and a feel.
enum window_type {
    B_UNTYPED_WINDOW = 0,
    B_TITLED_WINDOW = 1,
    B_MODAL_WINDOW = 3,
    B_DOCUMENT_WINDOW = 11,
    B_BORDERED_WINDOW = 20,
    B_FLOATING_WINDOW = 21,
};

enum window_look {
    B_BORDERED_WINDOW_LOOK = 20,
    B_NO_BORDER_WINDOW_LOOK = 19,
    B_TITLED_WINDOW_LOOK = 1,
    B_DOCUMENT_WINDOW_LOOK = 11,
    B_MODAL_WINDOW_LOOK = 3,
    B_FLOATING_WINDOW_LOOK = 7,
};

enum window_feel {
    B_NORMAL_WINDOW_FEEL = 0,
    B_MODAL_SUBSET_WINDOW_FEEL = 2,
    B_MODAL_APP_WINDOW_FEEL = 1,  // above and blocking every window of its application
    B_MODAL_ALL_WINDOW_FEEL = 3,
    B_FLOATING_SUBSET_WINDOW_FEEL = 5,
    B_FLOATING_APP_WINDOW_FEEL = 4,
    B_FLOATING_ALL_WINDOW_FEEL = 6,
};

// Window flags.
enum {
    B_NOT_MOVABLE = 0x00000001,
    B_NOT_CLOSABLE = 0x00000020,
    B_NOT_ZOOMABLE = 0x00000040,
    B_NOT_MINIMIZABLE = 0x00004000,
    B_NOT_H_RESIZABLE = 0x00000200,
    B_NOT_V_RESIZABLE = 0x00000400,
    B_NOT_RESIZABLE = B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE,
    B_AVOID_FRONT = 0x00000080,
    B_AVOID_FOCUS = 0x00002000,
    B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
    B_OUTLINE_RESIZE = 0x00001000,
    B_NO_WORKSPACE_ACTIVATION = 0x00000100,
    B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
    B_ASYNCHRONOUS_CONTROLS = 0x00080000,
    B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

// Workspaces.
#define B_CURRENT_WORKSPACE 0
#define B_ALL_WORKSPACES 0xffffffff

// How drawing combines with what is there: B_OP_ALPHA blends with the colour's
// alpha; every other mode paints opaque (B_OP_ERASE with the low colour).
enum drawing_mode {
    B_OP_COPY,
    B_OP_OVER,
    B_OP_ERASE,
    B_OP_INVERT,
    B_OP_ADD,
    B_OP_SUBTRACT,
    B_OP_BLEND,
    B_OP_MIN,
    B_OP_MAX,
    B_OP_SELECT,
    B_OP_ALPHA,
};

// An 8 x 8 pattern of high (bit set) and low (bit clear) colour, one byte a
// row, the leftmost pixel in the highest bit.
struct pattern {
    uint8 data[8];
};

extern const pattern B_SOLID_HIGH;
extern const pattern B_SOLID_LOW;
extern const pattern B_MIXED_COLORS;

// A view colour that means "do not erase": the view paints every pixel itself.
extern const rgb_color B_TRANSPARENT_COLOR;

// The user interface colours.
enum color_which {
    B_PANEL_BACKGROUND_COLOR = 1,
    B_MENU_BACKGROUND_COLOR = 2,
    B_WINDOW_TAB_COLOR = 3,
    B_KEYBOARD_NAVIGATION_COLOR = 4,
    B_DESKTOP_COLOR = 5,
    B_MENU_SELECTION_BACKGROUND_COLOR = 6,
    B_MENU_ITEM_TEXT_COLOR = 7,
    B_MENU_SELECTED_ITEM_TEXT_COLOR = 8,
    B_PANEL_TEXT_COLOR = 10,
    B_DOCUMENT_BACKGROUND_COLOR = 11,
    B_DOCUMENT_TEXT_COLOR = 12,
    B_CONTROL_BACKGROUND_COLOR = 13,
    B_CONTROL_TEXT_COLOR = 14,
    B_CONTROL_BORDER_COLOR = 15,
    B_CONTROL_HIGHLIGHT_COLOR = 16,
    B_NAVIGATION_BASE_COLOR = B_KEYBOARD_NAVIGATION_COLOR,
    B_SHINE_COLOR = 18,
    B_SHADOW_COLOR = 19,
};

rgb_color ui_color(color_which which);

// Tints for tint_color: below 1 lightens (0 gives white), above 1 darkens
// (2 gives black).
#define B_LIGHTEN_MAX_TINT 0.0f
#define B_LIGHTEN_2_TINT 0.385f
#define B_LIGHTEN_1_TINT 0.590f
#define B_NO_TINT 1.0f
#define B_DARKEN_1_TINT 1.147f
#define B_DARKEN_2_TINT 1.295f
#define B_DARKEN_3_TINT 1.407f
#define B_DARKEN_4_TINT 1.555f
#define B_DARKEN_MAX_TINT 2.0f
#define B_HIGHLIGHT_BACKGROUND_TINT B_DARKEN_2_TINT
#define B_DISABLED_LABEL_TINT B_DARKEN_3_TINT
#define B_DISABLED_MARK_TINT B_LIGHTEN_2_TINT

rgb_color tint_color(rgb_color color, float tint);

#endif
