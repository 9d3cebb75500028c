/*
 * Turns what an X event carries into the kit's own terms: state masks and button numbers into
 * bits, and a key into bytes. Its functions keep no state and ask nothing of the server, so they
 * depend on their arguments alone. A key is settled in a fixed order: the table of special keys
 * first, then the input method's text, and last the keysym's own Unicode character, encoded as
 * UTF-8.
 */
#include "server/X11Input.h"

#include "server/KeyCodes.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace kit {

namespace {

struct SpecialKey {
    unsigned long keysym;
    char code;
};

// Keys that produce one of the platform's key codes, keypad twins included.
const SpecialKey kSpecialKeys[] = {
    {XK_Up, kUpArrowKey},
    {XK_KP_Up, kUpArrowKey},
    {XK_Down, kDownArrowKey},
    {XK_KP_Down, kDownArrowKey},
    {XK_Left, kLeftArrowKey},
    {XK_KP_Left, kLeftArrowKey},
    {XK_Right, kRightArrowKey},
    {XK_KP_Right, kRightArrowKey},
    {XK_Home, kHomeKey},
    {XK_KP_Home, kHomeKey},
    {XK_End, kEndKey},
    {XK_KP_End, kEndKey},
    {XK_Prior, kPageUpKey},
    {XK_KP_Prior, kPageUpKey},
    {XK_Next, kPageDownKey},
    {XK_KP_Next, kPageDownKey},
    {XK_Tab, kTabKey},
    {XK_ISO_Left_Tab, kTabKey},
    {XK_KP_Tab, kTabKey},
    {XK_Return, kEnterKey},
    {XK_KP_Enter, kEnterKey},
    {XK_Escape, kEscapeKey},
    {XK_BackSpace, kBackspaceKey},
    {XK_Delete, kDeleteKey},
    {XK_KP_Delete, kDeleteKey},
};

// The first byte tells the length and each later byte carries six bits: 0x20ac gives e2 82 ac. The
// caller passes code points up to 0x10ffff, so four bytes are enough.
void AppendUtf8(std::string& out, uint32 cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// The Unicode character of a keysym, or 0. Latin-1 keysyms are their own code
// points; others carry the code point above 0x01000000.
uint32 KeysymToUnicode(unsigned long keysym) {
    // The gap from 0x7f to 0x9f leaves out the control characters.
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return static_cast<uint32>(keysym);
    // For instance 0x010020ac becomes 0x20ac.
    if (keysym >= 0x01000100 && keysym <= 0x0110ffff)
        return static_cast<uint32>(keysym - 0x01000000);
    return 0;
}

}  // namespace

uint32 ButtonFromX(unsigned int button) {
    switch (button) {
        case Button1:
            return kPrimaryButton;
        case Button2:
            return kTertiaryButton;
        case Button3:
            return kSecondaryButton;
        default:
            return 0;
    }
}

// X reports the state from just before the event, so a press does not yet show its own button here
// and a release still does.
uint32 ButtonsFromXState(unsigned int state) {
    uint32 buttons = 0;
    if (state & Button1Mask)
        buttons |= kPrimaryButton;
    if (state & Button2Mask)
        buttons |= kTertiaryButton;
    if (state & Button3Mask)
        buttons |= kSecondaryButton;
    return buttons;
}

// Bits not tested here, such as Mod2Mask, are dropped.
uint32 ModifiersFromXState(unsigned int state) {
    uint32 modifiers = 0;
    if (state & ShiftMask)
        modifiers |= kShiftKey;
    if (state & ControlMask)
        modifiers |= kControlKey;
    if (state & LockMask)
        modifiers |= kCapsLock;
    if (state & Mod1Mask)
        modifiers |= kCommandKey;
    if (state & Mod4Mask)
        modifiers |= kOptionKey;
    return modifiers;
}

std::string KeyBytes(unsigned long keysym, const char* text, int textLength) {
    // The table goes before the text, because the input method may give a control character for
    // Return, Tab or Escape, and the platform's code has to win.
    for (const SpecialKey& key : kSpecialKeys) {
        if (key.keysym == keysym)
            return std::string(1, key.code);
    }
    // The input method's text also has Control+letter as its control
    // character, and composed characters.
    if (textLength > 0)
        return std::string(text, static_cast<size_t>(textLength));
    // Without text, the keysym 0xe9 still gives c3 a9, while a keysym with no character leaves the
    // string empty.
    std::string bytes;
    if (uint32 cp = KeysymToUnicode(keysym))
        AppendUtf8(bytes, cp);
    return bytes;
}

}  // namespace kit
