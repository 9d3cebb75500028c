// Moravel on a private headless sway: as a native Wayland client against the
// minimal Wayland program (its floor there), and forced to X11 through the
// same compositor's Xwayland, beside the minimal Xlib program through it
// too. The first frame the compositor presented, peak memory and CPU while
// idle, as medians with their spread.
#ifndef BENCH_WAYLAND_BENCH_H
#define BENCH_WAYLAND_BENCH_H

#include <string>

namespace bench {

struct WaylandBenchOptions {
    std::string moravel;
    std::string minimalWayland;
    std::string minimalXlib;
    int runs = 5;
    double idleSeconds = 10;
    // The output's; a frame waits for the next refresh after the last.
    int refreshHz = 1000;
};

// Prints the report on standard output; the exit status of moravel_bench.
int WaylandBench(const WaylandBenchOptions& options);

}  // namespace bench

#endif
