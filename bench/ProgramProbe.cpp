/*
 * Launches one program at a time on an X server and measures it from outside, through X events and
 * /proc. ProbeProgram clears old events, starts the program with QuietLaunch's environment and
 * lets FollowFirstFrame find its window and last change. It then captures the window once, rests,
 * samples CPU use at both ends of an idle period, and closes the window. The process must stay
 * alive until the last /proc reading, so closing comes last.
 */
#include "ProgramProbe.h"

#include "ProbeRules.h"
#include "ProcessStats.h"

#include <signal.h>

#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <thread>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::milliseconds;

const milliseconds kPaintTimeout(5000);

// The program is asked to close its window, so that it can leave by its own path; AwaitEnd
// terminates it only if it has not exited in time.
void Close(e2e::XClient& client, Window window, e2e::ChildProcess& child) {
    client.SendDeleteWindow(window);
    AwaitEnd(child);
}

}  // namespace

e2e::LaunchOptions QuietLaunch(const std::vector<std::string>& argv, const std::string& display,
                               const kit::test::TempFolder& home, const std::string& name) {
    e2e::LaunchOptions options;
    options.argv = argv;
    options.env["DISPLAY"] = display;
    options.env["HOME"] = home.Path().string();
    options.env["XDG_CONFIG_HOME"] = home / "config";
    options.env["XDG_CACHE_HOME"] = home / "cache";
    options.env["XDG_DATA_HOME"] = home / "data";
    options.env["MORAVEL_BOOT"] = home / "boot";
    // A string, not a literal: g++ 12 warns wrongly about assigning that.
    options.env["NO_AT_BRIDGE"] = std::string("1");
    options.stderrPath = home / (name + ".stderr");
    return options;
}

Window WaitForNewWindow(e2e::XClient& client, const std::vector<Window>& before) {
    // `before` has to be listed ahead of the launch, or the program's own window could be among
    // the old ones and never be found.
    const std::set<Window> old(before.begin(), before.end());
    return client.WaitForWindow([&](Window w) { return old.count(w) == 0; }, kStartTimeout);
}

bool WaitForFirstFrame(e2e::XClient& client, Window window) {
    return client.WaitForPaint(window, kPaintTimeout);
}

namespace {

// Follows the program's new top-level windows from their creation until the
// one it maps has stayed still for kStill; fills in when it was mapped and
// when its content last changed (milliseconds since `start`). Returns that
// window, or 0 when none was mapped in time.
Window FollowFirstFrame(e2e::XClient& client, Clock::time_point start, LaunchSample* sample,
                        double* lastChangeMs) {
    ::Display* x = client.Raw();
    // The windows created so far, each with its damage object. It isn't yet known which of them
    // will be mapped, so all are watched.
    std::map<Window, Damage> damages;
    Window shown = 0;
    Clock::time_point lastChange = start;
    e2e::Deadline mapDeadline(kStartTimeout);
    for (;;) {
        XEvent event;
        bool got;
        // There are two waits: until a window is mapped, one deadline covers the whole search;
        // after that, each wait is only what is left of the quiet period.
        if (shown == 0) {
            got = client.NextEvent(&event, mapDeadline);
            if (!got)
                break;
        } else {
            // With the last change at 400 ms and kStill at 300, a pass at 450 ms waits 250 more.
            // Events that are not changes leave lastChange alone, so they can't prolong the
            // measurement.
            const auto still =
                std::chrono::duration_cast<milliseconds>(lastChange + kStill - Clock::now());
            got = still.count() > 0 && client.NextEvent(&event, e2e::Deadline(still));
            if (!got)
                break;
        }
        const Clock::time_point now = Clock::now();
        // Children of the root are top-level windows; those with override_redirect, such as menus
        // and tooltips, are not the program's main window.
        if (event.type == CreateNotify && event.xcreatewindow.parent == client.Root() &&
            !event.xcreatewindow.override_redirect) {
            damages[event.xcreatewindow.window] =
                XDamageCreate(x, event.xcreatewindow.window, XDamageReportRawRectangles);
            // Xlib buffers requests, so the damage object is sent off at once, before the program
            // gets further with its drawing.
            XFlush(x);
        } else if (event.type == MapNotify && shown == 0 && damages.count(event.xmap.window) != 0) {
            shown = event.xmap.window;
            sample->mappedMs = std::chrono::duration<double, std::milli>(now - start).count();
            // Mapping counts as the first change. Drawing reported before it is ignored, since
            // nothing was on screen yet.
            lastChange = now;
        } else if (event.type == client.DamageEventBase() + XDamageNotify && shown != 0 &&
                   reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable == shown) {
            lastChange = now;
        }
    }
    for (const auto& [window, damage] : damages)
        XDamageDestroy(x, damage);
    // Waits until the server has handled the destroy requests; False keeps events that are still
    // queued.
    XSync(x, False);
    *lastChangeMs = std::chrono::duration<double, std::milli>(lastChange - start).count();
    return shown;
}

}  // namespace

bool ProbeProgram(e2e::XClient& client, const std::string& display,
                  const kit::test::TempFolder& home, const Program& program, double idleSeconds,
                  LaunchSample* sample) {
    // True throws away the queued events, so an old CreateNotify can't be taken for this
    // program's. It must come before the launch, or it could drop the new window's events.
    XSync(client.Raw(), True);  // nothing from earlier programs
    const Clock::time_point start = Clock::now();
    std::string error;
    e2e::LaunchOptions options = QuietLaunch(program.argv, display, home, program.name);
    // Applied after QuietLaunch, so the program's own values win over the common ones.
    for (const auto& [name, value] : program.env)
        options.env[name] = value;
    std::unique_ptr<e2e::ChildProcess> child = e2e::ChildProcess::Launch(options, &error);
    if (!child) {
        fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
        return false;
    }
    double lastChangeMs = kNone;
    const Window window = FollowFirstFrame(client, start, sample, &lastChangeMs);
    if (window == 0) {
        fprintf(stderr, "%s: no window in time\n", program.name.c_str());
        return false;
    }
    e2e::Surface content = client.Capture(window);
    // A window of a single colour leaves firstFrameMs at kNone, which later makes the median of
    // that figure n/a.
    if (content && !e2e::IsFlat(content.get()))
        sample->firstFrameMs = lastChangeMs;

    std::this_thread::sleep_for(kSettle);
    const CpuUse idleStart = ReadCpuUse(child->Pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const CpuUse idleEnd = ReadCpuUse(child->Pid());
    // CPU time from 12 to 18 ms over 3 seconds gives 2 ms per second. `idleSeconds` must be above
    // zero for the rates to be numbers.
    sample->idleCpuMsPerS = (idleEnd.cpuMs - idleStart.cpuMs) / idleSeconds;
    sample->idleSwitchesPerS = (idleEnd.switches - idleStart.switches) / idleSeconds;
    // Read while the process still runs, because its /proc entry goes away with it. The peak
    // covers the launch and the idle time together.
    sample->peakRssMiB = PeakRssMiB(child->Pid());

    Close(client, window, *child);
    return true;
}

}  // namespace bench
