// One launch of a program on the benchmark's X server: when its first frame
// showed, how much memory it took and what it used while idle.
//
// First frame: from just before the program is started to the first moment
// its new top-level window is on screen and shows more than one colour. The
// window is found by its MapNotify on the root; from then on every change to
// its content that the server reports (X DAMAGE) is captured and checked. The
// server's own clearing to a flat background does not count, so the measure
// is the same for every toolkit: the first frame the program painted. A
// window that stays one colour (for a few seconds) has no first frame.
#ifndef BENCH_PROGRAM_PROBE_H
#define BENCH_PROGRAM_PROBE_H

#include "ChildProcess.h"
#include "TempFolder.h"
#include "XClient.h"

#include <limits>
#include <string>
#include <vector>

namespace bench {

const double kNone = std::numeric_limits<double>::quiet_NaN();

struct Program {
    std::string name;
    std::vector<std::string> argv;
};

struct LaunchSample {
    double mappedMs = kNone;      // launch to MapNotify
    double firstFrameMs = kNone;  // launch to the first painted frame
    double peakRssMiB = kNone;
    double idleCpuMsPerS = kNone;
    double idleSwitchesPerS = kNone;
};

// How every program is started: on `display`, with a home, configuration and
// boot volume of its own in `home`, and no accessibility bus to wait for.
e2e::LaunchOptions QuietLaunch(const std::vector<std::string>& argv, const std::string& display,
                               const kit::test::TempFolder& home, const std::string& name);

// Waits for a top-level window on screen that was not among `before`; 0 when
// none came in time.
Window WaitForNewWindow(e2e::XClient& client, const std::vector<Window>& before);
// Waits for the window's first painted frame; false when none came in time.
bool WaitForFirstFrame(e2e::XClient& client, Window window);

// Launches the program, measures it and closes its window. `idleSeconds` of
// quiet follow the first frame (after half a second to settle). False, with a
// line on standard error, when it did not start or show a window.
bool ProbeProgram(e2e::XClient& client, const std::string& display,
                  const kit::test::TempFolder& home, const Program& program, double idleSeconds,
                  LaunchSample* sample);

}  // namespace bench

#endif
