/*
 * Measures one program launch by looking only at the frames the compositor copies out. ProbeOnSway
 * waits for a still output and keeps that picture as the baseline, launches the program, and has
 * FollowFrames collect presented frames until the output rests with one window in the tree. Only
 * then is the window's rectangle known, so both frame times are found afterwards by searching the
 * collected frames within it. Idle use is the difference of two readings taken around a sleep, and
 * the window is closed last.
 */
#include "WaylandProbe.h"

#include "ProbeRules.h"
#include "ProcessStats.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::milliseconds;

double MsSince(Clock::time_point start, Clock::time_point then) {
    return std::chrono::duration<double, std::milli>(then - start).count();
}

// Every frame the output presents from now until it has stayed still for
// kStill with one window in sway's tree; that window. False when none came
// in time, or more than one.
bool FollowFrames(e2e::Sway& sway, OutputFrames& frames, const std::string& name,
                  std::vector<OutputFrame>* presented, e2e::SwayView* window) {
    const e2e::Deadline start(kStartTimeout);
    bool changed = false;  // since sway's windows were last looked at
    while (!start.Passed()) {
        // With nothing new to look at, the wait may last until the start deadline. After a frame
        // it lasts only kStill, so running out of time then means that the output has come to
        // rest.
        std::optional<OutputFrame> frame = frames.Next(changed ? e2e::Deadline(kStill) : start);
        if (frame) {
            presented->push_back(std::move(*frame));
            changed = true;
            continue;
        }
        if (frames.Failed())
            break;
        if (!changed)
            continue;
        // With no window in the tree yet, the loop goes back to waiting for another frame under
        // the start deadline instead of asking sway again.
        changed = false;
        const std::vector<e2e::SwayView> views = sway.Views();
        if (views.size() == 1) {
            *window = views.front();
            return true;
        }
        if (views.size() > 1) {
            fprintf(stderr, "%s: more than one window\n", name.c_str());
            return false;
        }
    }
    fprintf(stderr, "%s: %s\n", name.c_str(),
            frames.Failed() ? "the compositor could not copy its output" : "no window in time");
    return false;
}

// FollowFrames accepts exactly one window, so one left open here would make the next launch fail.
void Close(e2e::Sway& sway, e2e::ChildProcess& child) {
    // Every window: the program's are the only ones.
    sway.Command("[title=.*] kill");
    AwaitEnd(child);
}

}  // namespace

bool ProbeOnSway(e2e::Sway& sway, OutputFrames& frames, const kit::test::TempFolder& home,
                 const Program& program, int refreshHz, double idleSeconds, LaunchSample* sample) {
    // Nothing from earlier programs: the output as it is before this one.
    if (!frames.WaitStill(kStill, e2e::Deadline(kStartTimeout)) || frames.Latest() == nullptr) {
        fprintf(stderr, "%s: the output did not keep still before the launch\n",
                program.name.c_str());
        return false;
    }
    const OutputFrame before = *frames.Latest();
    static std::mt19937 random{std::random_device()()};
    // At 60 Hz the delay is anywhere from 0 to about 16.7 ms, at 1000 Hz up to 1 ms. It ends
    // before the clock starts, so it is not measured.
    std::uniform_real_distribution<double> phase(0, 1.0 / refreshHz);
    std::this_thread::sleep_for(std::chrono::duration<double>(phase(random)));

    const Clock::time_point start = Clock::now();
    e2e::LaunchOptions options = QuietLaunch(program.argv, "", home, program.name);
    for (const auto& [name, value] : sway.ClientEnv())
        options.env[name] = value;
    // Applied after sway's own variables, so that a program's DISPLAY, for instance, wins over the
    // one set there.
    for (const auto& [name, value] : program.env)
        options.env[name] = value;
    std::string error;
    std::unique_ptr<e2e::ChildProcess> child = e2e::ChildProcess::Launch(options, &error);
    if (!child) {
        fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
        return false;
    }
    std::vector<OutputFrame> presented;
    e2e::SwayView window;
    if (!FollowFrames(sway, frames, program.name, &presented, &window)) {
        Close(sway, *child);
        return false;
    }

    const OutputRect content = {window.x, window.y, window.width, window.height};
    // There is a last frame: FollowFrames succeeds only after it has stored at least one.
    const OutputFrame& last = presented.back();
    // Walks back over the frames that match the last one. If, of frames 0 to 4, frames 2, 3 and 4
    // show the same content and frame 1 differs, `stays` ends at 2.
    size_t stays = presented.size() - 1;
    while (stays > 0 && presented[stays - 1].SameIn(last, content))
        stays--;
    if (!last.FlatIn(content))
        sample->firstFrameMs = MsSince(start, presented[stays].presented);
    for (const OutputFrame& frame : presented) {
        if (!frame.SameIn(before, content)) {
            sample->mappedMs = MsSince(start, frame.presented);
            break;
        }
    }

    std::this_thread::sleep_for(kSettle);
    const CpuUse idleStart = ReadCpuUse(child->Pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const CpuUse idleEnd = ReadCpuUse(child->Pid());
    sample->idleCpuMsPerS = (idleEnd.cpuMs - idleStart.cpuMs) / idleSeconds;
    sample->idleSwitchesPerS = (idleEnd.switches - idleStart.switches) / idleSeconds;
    sample->peakRssMiB = PeakRssMiB(child->Pid());

    Close(sway, *child);
    return true;
}

}  // namespace bench
