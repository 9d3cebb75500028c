// Translation of X11 input to the platform's terms: buttons, modifiers and the
// bytes of a key.
#ifndef KIT_SERVER_X11_INPUT_H
#define KIT_SERVER_X11_INPUT_H

#include <SupportDefs.h>

#include <string>

namespace kit {

// An X button number (1 left, 2 middle, 3 right) as the platform's button bit,
// or 0 for the wheel and other buttons.
uint32 ButtonFromX(unsigned int button);

// The buttons held in an X event's state mask.
uint32 ButtonsFromXState(unsigned int state);

// The modifier bits of an X event's state mask: Shift, Control, Caps Lock,
// Alt as the command key and Super as the option key.
uint32 ModifiersFromXState(unsigned int state);

// The bytes that a key produces: one of the platform's key codes, or the
// character in UTF-8. `text` is the UTF-8 text that the input method gave for
// the key, if any; without it the keysym alone decides. Empty for keys that
// produce nothing (modifier keys alone, function keys).
std::string KeyBytes(unsigned long keysym, const char* text, int textLength);

}  // namespace kit

#endif
