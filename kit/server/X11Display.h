// The X11 backend of the display.
#ifndef KIT_SERVER_X11_DISPLAY_H
#define KIT_SERVER_X11_DISPLAY_H

#include "server/Display.h"

namespace kit {

// Connects to the X server named by `name` (a DISPLAY value). Returns null and
// fills `error` with one line for the user when that fails.
std::unique_ptr<Display> OpenX11Display(const char* name, std::string* error);

}  // namespace kit

#endif
