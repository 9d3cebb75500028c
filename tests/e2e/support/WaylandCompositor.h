// What the end-to-end tests ask of each Wayland compositor they run the
// program under: how a client reaches it, what its screen shows, the user's
// clicks and keys where it takes them, and its sudden end.
#ifndef E2E_WAYLAND_COMPOSITOR_H
#define E2E_WAYLAND_COMPOSITOR_H

#include "Deadline.h"
#include "Surface.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class WaylandCompositor {
public:
    virtual ~WaylandCompositor() = default;

    // What a client's environment needs to reach this compositor, and
    // nothing else: DISPLAY is taken away.
    virtual std::map<std::string, std::optional<std::string>> ClientEnv() const = 0;
    // The whole screen, in the output's pixels; null when it cannot be taken.
    virtual Surface Screenshot() = 0;
    // The first picture of the screen, within the deadline, of which
    // `condition` holds; null when none came. Each look waits for the
    // compositor's next frame, so this does not spin.
    virtual Surface ScreenshotWhen(const std::function<bool(cairo_surface_t*)>& condition,
                                   const Deadline& deadline) = 0;
    // Clicks the first button at (x, y) on the screen, in the compositor's
    // units. `park`: then takes the pointer off the windows again, so that
    // no picture shows it; else leaves it there, as a user's stays on the
    // launcher they clicked (mutter 43 takes a launcher's token only while
    // the pointer is still on it). False when it could not.
    virtual bool Click(int x, int y, bool park = true) = 0;
    // Types the keys (xkb key names), each pressed and released, in order.
    virtual bool Type(const std::vector<std::string>& keys) = 0;
    // Ends the compositor at once, as a crash would.
    virtual void Kill() = 0;
};

// Makes a compositor's folder, its runtime folder "run" in it, which only
// this user may enter, as XDG_RUNTIME_DIR must be, and the `others` in it.
// What failed, for the user; empty when all were made.
std::string MakeCompositorFolders(const std::filesystem::path& folder,
                                  const std::vector<std::string>& others = {});

}  // namespace e2e

#endif
