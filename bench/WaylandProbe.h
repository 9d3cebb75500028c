// One launch of a program on the benchmark's sway: when the compositor
// presented its first frame, how much memory it took and what it used while
// idle.
//
// First frame, the same for every program, a native Wayland client or an X11
// one through Xwayland: from just before it is started to the first frame the
// compositor presented from which the window's content on the output stays as
// it is, until the output has been still for kStill. What the output showed
// is the compositor's own copy of each frame that changed it, with the time
// it was presented (OutputFrames); the window's place is where sway's tree
// has its content at the end. No client is asked anything, so a window that
// a compositor maps blank (an X11 program that draws on Expose) has its
// frame once it is drawn, and one that stays flat has none. "First shown" is
// the first frame in which the window's place changed at all.
#ifndef BENCH_WAYLAND_PROBE_H
#define BENCH_WAYLAND_PROBE_H

#include "OutputFrames.h"
#include "ProgramProbe.h"
#include "Sway.h"

namespace bench {

// Launches the program on `sway`, measures it from `frames` and closes its
// window. The launch comes at a random point of the output's `refreshHz`
// period: the quiet wait before it lasts a whole number of periods, so that
// otherwise each program would meet the output's refreshes at the same point
// in every launch, and wait for them as long each time. `idleSeconds` of
// quiet follow the first frame (after half a second to settle). False, with
// a line on standard error, when it did not start or show a window.
bool ProbeOnSway(e2e::Sway& sway, OutputFrames& frames, const kit::test::TempFolder& home,
                 const Program& program, int refreshHz, double idleSeconds, LaunchSample* sample);

}  // namespace bench

#endif
