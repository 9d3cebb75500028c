// The Wayland desktops the end-to-end tests run programs under, one table
// for all of them: each compositor as it is run, and what it lets a test
// see and do. A check that an environment does not allow is skipped there,
// saying why.
#ifndef E2E_WAYLAND_ENVIRONMENT_H
#define E2E_WAYLAND_ENVIRONMENT_H

#include "Sway.h"
#include "WaylandCompositor.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

enum class Compositor { Sway, Weston, Mutter };

struct WaylandEnvironment {
    const char* name;
    Compositor compositor;
    double scale;     // of its output
    int clientScale;  // the whole scale it tells clients, at which they draw
    // Why clicks and keys cannot reach its seat; null when they can.
    const char* noInput;
    // It lists its windows (sway's tree); elsewhere the program's own
    // protocol log tells what it asked for.
    bool listsWindows;
    // It offers xdg-activation, by which a window is brought forward.
    bool activation;
    // It offers no server-side decorations: a program draws its own title
    // bar and close button (libdecor).
    bool clientDecorations;
};

void PrintTo(const WaylandEnvironment& environment, std::ostream* out);

// Every environment of the table.
const std::vector<WaylandEnvironment>& WaylandEnvironments();

// Whether the environment's compositor and tools are installed; the missing
// one's package in `missing` when not.
bool Installed(const WaylandEnvironment& environment, std::string* missing);

// Starts the environment's compositor in `folder`. Null, with the reason in
// `error`, when it does not start.
std::unique_ptr<WaylandCompositor> StartCompositor(const WaylandEnvironment& environment,
                                                   const std::filesystem::path& folder,
                                                   std::string* error);

}  // namespace e2e

#endif
