// Launch-to-first-frame benchmark on one private Xvfb: Moravel against a
// minimal Xlib program, xmessage and zenity, each showing the twelve modes.
// Run it through bench/first_frame.
//
// First frame: from just before the program is started to the first moment
// its top-level window is on screen and shows more than one colour. The
// window is found by its MapNotify on the root; from then on every change to
// its content that the server reports (X DAMAGE) is captured and checked. The
// server's own clearing to a flat background does not count, so the measure
// is the same for every toolkit: the first frame the program painted.
// Also shown: the time to the window's MapNotify alone. A program whose
// window never shows more than one colour (within a few seconds) has no first
// frame; it is shown as n/a.
// Peak memory: the high-water mark of the program's resident set (VmHWM),
// read just before it is closed. wait4's ru_maxrss would not do: it keeps the
// larger of the program's peak and that of the memory it was started from,
// which is this benchmark's own (some 7 MiB), so small programs all read the
// same.
// Idle: CPU time and context switches of all the program's threads over a
// quiet stretch after the first frame (after a short settling time).
#include "AppSession.h"
#include "ChildProcess.h"
#include "TempDir.h"
#include "XClient.h"
#include "Xvfb.h"

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using e2e::milliseconds;
using Clock = std::chrono::steady_clock;

const milliseconds kStartTimeout(30000);
const milliseconds kPaintTimeout(5000);
const milliseconds kQuitTimeout(5000);
const milliseconds kSettle(500);

const char* const kModes[] = {
    "640   x  400 x 8", "640   x  400 x 16", "640   x  480 x 8", "640   x  480 x 16",
    "800   x  600 x 8", "800   x  600 x 16", "1024 x  768 x 8",  "1024 x  768 x 16",
    "1280 x 1024 x 8",  "1280 x 1024 x 16",  "1600 x 1200 x 8",  "1600 x 1200 x 16",
};

struct Program {
    std::string name;
    std::vector<std::string> argv;
};

const double kNone = std::numeric_limits<double>::quiet_NaN();

struct Sample {
    double mappedMs = 0;
    double firstFrameMs = kNone;
    double peakRssMiB = 0;
    double idleCpuMsPerS = 0;
    double idleSwitchesPerS = 0;
};

// The peak resident set of the process so far, in MiB.
double ReadPeakRssMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return atol(line.substr(6).c_str()) / 1024.0;  // the line is in kB
    }
    return 0;
}

struct CpuUse {
    double cpuMs = 0;
    long switches = 0;
};

// CPU time and context switches summed over the process's threads.
CpuUse ReadCpuUse(pid_t pid) {
    CpuUse use;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return use;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::ifstream schedstat(task + "/schedstat");
        double ns = 0;
        if (schedstat >> ns)
            use.cpuMs += ns / 1e6;
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                use.switches += atol(line.substr(line.find(':') + 1).c_str());
        }
    }
    closedir(dir);
    return use;
}

bool Measure(e2e::XClient& client, const std::string& display, const e2e::TempDir& home,
             const Program& program, double idleSeconds, Sample* sample) {
    const std::vector<Window> existing = client.TopLevelWindows();
    const std::set<Window> before(existing.begin(), existing.end());

    e2e::LaunchOptions options;
    options.argv = program.argv;
    options.env["DISPLAY"] = display;
    options.env["HOME"] = home.Path();
    options.env["XDG_CONFIG_HOME"] = home / "config";
    options.env["XDG_CACHE_HOME"] = home / "cache";
    options.env["XDG_DATA_HOME"] = home / "data";
    options.env["MORAVEL_BOOT"] = home / "boot";
    options.env["NO_AT_BRIDGE"] = "1";  // no accessibility bus to wait for
    options.stderrPath = home / (program.name + ".stderr");

    const Clock::time_point start = Clock::now();
    std::string error;
    std::unique_ptr<e2e::ChildProcess> child = e2e::ChildProcess::Launch(options, &error);
    if (!child) {
        fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
        return false;
    }
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const Window window =
        client.WaitForWindow([&](Window w) { return before.count(w) == 0; }, kStartTimeout);
    if (window == 0) {
        fprintf(stderr, "%s: no window in time\n", program.name.c_str());
        return false;
    }
    sample->mappedMs = since();
    if (client.WaitForPaint(window, kPaintTimeout))
        sample->firstFrameMs = since();

    std::this_thread::sleep_for(kSettle);
    const CpuUse idleStart = ReadCpuUse(child->Pid());
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const CpuUse idleEnd = ReadCpuUse(child->Pid());
    sample->idleCpuMsPerS = (idleEnd.cpuMs - idleStart.cpuMs) / idleSeconds;
    sample->idleSwitchesPerS = (idleEnd.switches - idleStart.switches) / idleSeconds;

    sample->peakRssMiB = ReadPeakRssMiB(child->Pid());

    client.SendDeleteWindow(window);
    if (!child->WaitExit(kQuitTimeout)) {
        child->Signal(SIGTERM);
        child->WaitExit(kQuitTimeout);
    }
    if (!child->HasExited()) {
        child->Signal(SIGKILL);
        child->WaitExit(kQuitTimeout);
    }
    return true;
}

// The median of the values that are there; n/a when any is missing.
double Median(std::vector<double> values) {
    if (values.empty())
        return kNone;
    for (double value : values) {
        if (std::isnan(value))
            return kNone;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int Usage() {
    fprintf(stderr,
            "usage: first_frame_bench [--runs N] [--idle SECONDS] MORAVEL MINIMAL_XLIB_WINDOW\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    double idleSeconds = 2;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = atoi(argv[++i]);
        else if (strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idleSeconds = atof(argv[++i]);
        else if (argv[i][0] == '-')
            return Usage();
        else
            paths.push_back(argv[i]);
    }
    if (paths.size() != 2 || runs < 1 || idleSeconds <= 0)
        return Usage();

    std::string xmessageText = "Moravel";
    for (const char* mode : kModes)
        xmessageText += std::string("\n") + mode;
    std::vector<Program> programs = {
        {"Moravel", {paths[0]}},
        {"minimal Xlib", {paths[1]}},
        {"xmessage", {"xmessage", "-buttons", "Save,Save & Reboot,Cancel", xmessageText}},
        {"zenity --list", {"zenity", "--list", "--title=Moravel", "--column=Mode"}},
    };
    for (const char* mode : kModes)
        programs[3].argv.push_back(mode);

    std::string error;
    std::unique_ptr<e2e::Xvfb> server = e2e::Xvfb::Start(&error);
    std::unique_ptr<e2e::XClient> client;
    if (server)
        client = e2e::XClient::Connect(server->Name(), &error);
    if (!client) {
        fprintf(stderr, "first_frame_bench: %s\n", error.c_str());
        return 1;
    }
    e2e::TempDir home;

    // Round 0 warms the file cache and the server; it is not counted.
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int round = 0; round <= runs; round++) {
        for (size_t p = 0; p < programs.size(); p++) {
            Sample sample;
            if (!Measure(*client, server->Name(), home, programs[p], idleSeconds, &sample))
                return 1;
            if (round > 0)
                samples[p].push_back(sample);
        }
        fprintf(stderr, "\rround %d of %d", round, runs);
    }
    fprintf(stderr, "\n");

    struct Summary {
        double mapped, frame, rss, cpu, switches;
    };
    std::vector<Summary> summaries;
    for (const std::vector<Sample>& list : samples) {
        auto median = [&](double Sample::*field) {
            std::vector<double> values;
            for (const Sample& s : list)
                values.push_back(s.*field);
            return Median(values);
        };
        summaries.push_back({median(&Sample::mappedMs), median(&Sample::firstFrameMs),
                             median(&Sample::peakRssMiB), median(&Sample::idleCpuMsPerS),
                             median(&Sample::idleSwitchesPerS)});
    }

    printf("Medians of %d runs on Xvfb %s (idle over %.1f s):\n\n", runs, server->Name().c_str(),
           idleSeconds);
    auto number = [](double value, const char* format) {
        char text[32];
        if (std::isnan(value))
            snprintf(text, sizeof(text), "n/a");
        else
            snprintf(text, sizeof(text), format, value);
        return std::string(text);
    };
    printf("%-15s %10s %12s %10s %12s %14s %8s %8s\n", "program", "mapped", "first frame",
           "peak RSS", "idle CPU", "idle switches", "frame x", "RSS x");
    for (size_t p = 0; p < programs.size(); p++) {
        const Summary& s = summaries[p];
        printf("%-15s %10s %12s %10s %12s %14s %8s %8s\n", programs[p].name.c_str(),
               number(s.mapped, "%.1f ms").c_str(), number(s.frame, "%.1f ms").c_str(),
               number(s.rss, "%.1f MiB").c_str(), number(s.cpu, "%.3f ms/s").c_str(),
               number(s.switches, "%.1f/s").c_str(),
               number(summaries[0].frame / s.frame, "%.2f").c_str(),
               number(summaries[0].rss / s.rss, "%.2f").c_str());
    }
    printf("\n(frame x and RSS x: Moravel's figure divided by the program's.)\n");
    const Summary& moravel = summaries[0];
    const double frameRatio = moravel.frame / summaries[1].frame;
    printf(
        "Targets: first frame within 1.5x of minimal Xlib: %s%s; peak RSS under 12 MiB: "
        "%.1f MiB%s; idle: %.3f ms/s CPU, %.1f context switches/s\n",
        number(frameRatio, "%.2fx").c_str(),
        std::isnan(frameRatio) ? "" : (frameRatio <= 1.5 ? " met" : " NOT met"), moravel.rss,
        moravel.rss < 12 ? " met" : " NOT met", moravel.cpu, moravel.switches);
    return 0;
}
