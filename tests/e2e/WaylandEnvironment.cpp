/*
 * Keeps the table of Wayland desktops and passes each row on to the class that runs its
 * compositor. A test takes a row as its parameter, asks whether it is installed, and only then
 * starts it. Both steps switch on the same enum, so a new compositor needs a case in each.
 */
#include "WaylandEnvironment.h"

#include "Mutter.h"
#include "Weston.h"

namespace e2e {

namespace {

const char kWestonNoInput[] =
    "Weston's headless seat has no pointer nor keyboard, and it offers no virtual ones";

}  // namespace

// GoogleTest finds this by argument-dependent lookup and prints a parameter by its name, not its
// bytes.
void PrintTo(const WaylandEnvironment& environment, std::ostream* out) {
    *out << environment.name;
}

// Names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores: hence "1_5".
const std::vector<WaylandEnvironment>& WaylandEnvironments() {
    // name, compositor, scale, client scale, no input, lists windows,
    // activation, client decorations
    static const std::vector<WaylandEnvironment> environments = {
        {"SwayScale1", Compositor::Sway, 1, 1, nullptr, true, true, false},
        {"SwayScale2", Compositor::Sway, 2, 2, nullptr, true, true, false},
        // No fractional-scale protocol in sway 1.7: clients are told 2, and
        // what they draw is scaled down.
        {"SwayScale1_5", Compositor::Sway, 1.5, 2, nullptr, true, true, false},
        // Weston 10 has no xdg-activation.
        {"Weston", Compositor::Weston, 1, 1, kWestonNoInput, false, false, true},
        {"Mutter", Compositor::Mutter, 1, 1, nullptr, false, true, true},
    };
    return environments;
}

bool Installed(const WaylandEnvironment& environment, std::string* missing) {
    switch (environment.compositor) {
        case Compositor::Sway:
            return Sway::Installed(missing);
        case Compositor::Weston:
            return Weston::Installed(missing);
        case Compositor::Mutter:
            return Mutter::Installed(missing);
    }
    // Reached only by a value outside the enum; `missing` is then left as it was.
    return false;
}

std::unique_ptr<WaylandCompositor> StartCompositor(const WaylandEnvironment& environment,
                                                   const std::filesystem::path& folder,
                                                   std::string* error) {
    switch (environment.compositor) {
        case Compositor::Sway:
            // Only Sway is handed the scale, by which tests divide screen pixels: at 1.5, pixel
            // 300 is clicked at 200.
            return Sway::Start(folder, SwayOptions{environment.scale}, error);
        case Compositor::Weston:
            return Weston::Start(folder, error);
        case Compositor::Mutter:
            return Mutter::Start(folder, error);
    }
    return nullptr;
}

}  // namespace e2e
