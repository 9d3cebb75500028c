/*
 * Keeps the process's one display behind a mutex: the first successful request opens it, later
 * ones get the same pointer, and an installed display is used without looking at DISPLAY.
 */
#include "server/Display.h"

#include "server/X11Display.h"

#include <cstdlib>
#include <mutex>

namespace kit {

namespace {

std::mutex sDisplayLock;
std::unique_ptr<Display> sDisplay;

}  // namespace

Display* GetDisplay(std::string* error) {
    std::lock_guard<std::mutex> lock(sDisplayLock);
    if (sDisplay)
        return sDisplay.get();

    const char* name = getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        if (error != nullptr) {
            *error =
                "no display: DISPLAY is not set. Run it in an X11 session, or under a "
                "virtual X server with 'xvfb-run -a' (Debian package xvfb).";
        }
        return nullptr;
    }
    std::string reason;
    // A failed open leaves sDisplay null, so the next call tries again.
    sDisplay = OpenX11Display(name, &reason);
    if (!sDisplay && error != nullptr)
        *error = "cannot open the display '" + std::string(name) + "': " + reason;
    return sDisplay.get();
}

void SetDisplay(std::unique_ptr<Display> display) {
    // Declared outside the locked block, so that the old display is destroyed after the lock is
    // released.
    std::unique_ptr<Display> old;
    {
        std::lock_guard<std::mutex> lock(sDisplayLock);
        old = std::move(sDisplay);
        sDisplay = std::move(display);
    }
}

}  // namespace kit
