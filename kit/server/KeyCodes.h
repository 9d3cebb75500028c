// The platform's key codes, modifier bits and mouse buttons as the display
// backends produce them.
#ifndef KIT_SERVER_KEY_CODES_H
#define KIT_SERVER_KEY_CODES_H

#include <SupportDefs.h>

namespace kit {

// Bytes of the keys that have no character of their own.
enum : char {
    kHomeKey = 0x01,
    kEndKey = 0x04,
    kBackspaceKey = 0x08,
    kTabKey = 0x09,
    kEnterKey = 0x0a,
    kPageUpKey = 0x0b,
    kPageDownKey = 0x0c,
    kEscapeKey = 0x1b,
    kLeftArrowKey = 0x1c,
    kRightArrowKey = 0x1d,
    kUpArrowKey = 0x1e,
    kDownArrowKey = 0x1f,
    kDeleteKey = 0x7f,
};

// Modifier bits.
enum : uint32 {
    kShiftKey = 0x01,
    kCommandKey = 0x02,
    kControlKey = 0x04,
    kCapsLock = 0x10,
    kOptionKey = 0x40,
};

// Mouse buttons.
enum : uint32 {
    kPrimaryButton = 0x01,
    kSecondaryButton = 0x02,
    kTertiaryButton = 0x04,
};

}  // namespace kit

#endif
