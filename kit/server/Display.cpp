/*
 * Keeps one display for the whole process in a slot behind a mutex. The first GetDisplay call
 * fills the slot by opening a backend chosen from the environment, and later calls return the same
 * object. SetDisplay swaps the slot's content, so a display installed beforehand means that no
 * backend is opened.
 */
#include "server/Display.h"

#include "server/WaylandDisplay.h"
#include "server/X11Display.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace kit {

namespace {

std::mutex sDisplayLock;
// Guarded by sDisplayLock. Null after a failed opening too, so the next GetDisplay tries again.
std::unique_ptr<Display> sDisplay;

// Names the backend to use whatever the session offers.
const char kBackendVariable[] = "KIT_DISPLAY_BACKEND";

// A variable set to the empty string counts as not set.
bool IsSet(const char* name) {
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0';
}

// `unset` says what is not set when DISPLAY is not.
std::unique_ptr<Display> OpenX11(const char* unset, std::string* error) {
    const char* name = getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0') {
        if (error != nullptr) {
            *error = std::string("no display: ") + unset +
                     ". Run it in a Wayland or X11 session, or under a virtual X server with "
                     "'xvfb-run -a' (Debian package xvfb).";
        }
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<Display> display = OpenX11Display(name, &reason);
    if (!display && error != nullptr)
        *error = "cannot open the display '" + std::string(name) + "': " + reason;
    return display;
}

std::unique_ptr<Display> OpenWayland(std::string* error) {
    std::string reason;
    std::unique_ptr<Display> display = OpenWaylandDisplay(&reason);
    if (!display && error != nullptr) {
        // Without a name, libwayland tries "wayland-0", so the message names that.
        const char* name = getenv("WAYLAND_DISPLAY");
        *error = "cannot open the Wayland display '" +
                 std::string(name != nullptr && name[0] != '\0' ? name : "wayland-0") +
                 "': " + reason;
    }
    return display;
}

}  // namespace

Display* GetDisplay(std::string* error) {
    // Held while the backend opens, so that two first callers cannot open two displays.
    std::lock_guard<std::mutex> lock(sDisplayLock);
    if (sDisplay)
        return sDisplay.get();

    // A forced backend has no fallback: with "wayland", a failure returns null even if DISPLAY is
    // set. An empty value forces nothing.
    const char* forced = getenv(kBackendVariable);
    if (forced != nullptr && strcmp(forced, "wayland") == 0) {
        sDisplay = OpenWayland(error);
    } else if (forced != nullptr && strcmp(forced, "x11") == 0) {
        sDisplay = OpenX11("DISPLAY is not set", error);
    } else if (forced != nullptr && forced[0] != '\0') {
        if (error != nullptr)
            *error = std::string("no display: ") + kBackendVariable + " is '" + forced +
                     "', not 'wayland' or 'x11'";
    } else {
        // A Wayland session's compositor, when it answers; else X11, as
        // under Xwayland alone.
        if (IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET"))
            sDisplay = OpenWayland(nullptr);
        // Wayland's reason was dropped above (null `error`), so a caller sees only X11's failure.
        if (!sDisplay)
            sDisplay = OpenX11(IsSet("WAYLAND_DISPLAY") || IsSet("WAYLAND_SOCKET")
                                   ? "no Wayland compositor answers, and DISPLAY is not set"
                                   : "neither WAYLAND_DISPLAY nor DISPLAY is set",
                               error);
    }
    // Still owned by the slot: the pointer is good until SetDisplay replaces the display.
    return sDisplay.get();
}

void SetDisplay(std::unique_ptr<Display> display) {
    // Declared outside the locked block, so that the old display is destroyed after the lock is
    // released and its destructor cannot block other callers.
    std::unique_ptr<Display> old;
    {
        std::lock_guard<std::mutex> lock(sDisplayLock);
        old = std::move(sDisplay);
        sDisplay = std::move(display);
    }
}

}  // namespace kit
