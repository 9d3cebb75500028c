#include "ProgramProbe.h"

#include "ProcessStats.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using e2e::milliseconds;

const milliseconds kStartTimeout(30000);
const milliseconds kPaintTimeout(5000);
const milliseconds kQuitTimeout(5000);
const milliseconds kSettle(500);

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Close(e2e::XClient& client, Window window, e2e::ChildProcess& child) {
    client.SendDeleteWindow(window);
    for (int signal : {SIGTERM, SIGKILL}) {
        if (child.WaitExit(kQuitTimeout))
            return;
        child.Signal(signal);
    }
    child.WaitExit(kQuitTimeout);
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
    const std::set<Window> old(before.begin(), before.end());
    return client.WaitForWindow([&](Window w) { return old.count(w) == 0; }, kStartTimeout);
}

bool WaitForFirstFrame(e2e::XClient& client, Window window) {
    return client.WaitForPaint(window, kPaintTimeout);
}

bool ProbeProgram(e2e::XClient& client, const std::string& display,
                  const kit::test::TempFolder& home, const Program& program, double idleSeconds,
                  LaunchSample* sample) {
    const std::vector<Window> before = client.TopLevelWindows();
    const Clock::time_point start = Clock::now();
    std::string error;
    std::unique_ptr<e2e::ChildProcess> child =
        e2e::ChildProcess::Launch(QuietLaunch(program.argv, display, home, program.name), &error);
    if (!child) {
        fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
        return false;
    }
    const Window window = WaitForNewWindow(client, before);
    if (window == 0) {
        fprintf(stderr, "%s: no window in time\n", program.name.c_str());
        return false;
    }
    sample->mappedMs = MsSince(start);
    if (WaitForFirstFrame(client, window))
        sample->firstFrameMs = MsSince(start);

    std::this_thread::sleep_for(kSettle);
    const CpuUse idleStart = ReadCpuUse(child->Pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const CpuUse idleEnd = ReadCpuUse(child->Pid());
    sample->idleCpuMsPerS = (idleEnd.cpuMs - idleStart.cpuMs) / idleSeconds;
    sample->idleSwitchesPerS = (idleEnd.switches - idleStart.switches) / idleSeconds;
    sample->peakRssMiB = PeakRssMiB(child->Pid());

    Close(client, window, *child);
    return true;
}

}  // namespace bench
