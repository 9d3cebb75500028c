// What the X11 and the Wayland probes share, so that they time every program
// alike: how long a program has to show its window, how long a frame must
// stay unchanged to count as the one that stays, how long the machine rests
// between launches, and how a program is made to end.
#ifndef BENCH_PROBE_RULES_H
#define BENCH_PROBE_RULES_H

#include "ChildProcess.h"

namespace bench {

inline const e2e::milliseconds kStartTimeout(30000);
inline const e2e::milliseconds kQuitTimeout(5000);
inline const e2e::milliseconds kSettle(500);
inline const e2e::milliseconds kStill(300);

// Once it was asked to close its window: waits for it, then ends it.
inline void AwaitEnd(e2e::ChildProcess& child) {
    if (!child.WaitExit(kQuitTimeout))
        child.Terminate(kQuitTimeout);
}

}  // namespace bench

#endif
