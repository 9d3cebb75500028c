#include "server/X11Display.h"

namespace kit {

std::unique_ptr<Display> OpenX11Display(const char*, std::string* error) {
    if (error != nullptr)
        *error = "the X11 display is not available in this build";
    return nullptr;
}

}  // namespace kit
