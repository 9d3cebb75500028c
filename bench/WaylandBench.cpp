#include "WaylandBench.h"

#include "OutputFrames.h"
#include "ProcessStats.h"
#include "Report.h"
#include "Sway.h"
#include "TempFolder.h"
#include "WaylandProbe.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// The report's rows, in its order; the first is the one the others are
// divided by, the second its floor, the third the same program through
// Xwayland.
enum { kNative, kFloor, kThroughXwayland };

std::vector<Program> Programs(const WaylandBenchOptions& options, const std::string& x11) {
    const std::map<std::string, std::optional<std::string>> throughXwayland = {
        {"DISPLAY", x11}, {"KIT_DISPLAY_BACKEND", std::string("x11")}};
    return {
        {"Moravel, native Wayland", {options.moravel}},
        {"minimal Wayland program", {options.minimalWayland}},
        {"Moravel through Xwayland", {options.moravel}, throughXwayland},
        {"minimal Xlib program through Xwayland", {options.minimalXlib}, throughXwayland},
    };
}

struct Row {
    ProgramSummary median;
    double fastestMs = NAN, slowestMs = NAN;  // first frame
};

Row SummarizeRow(const std::string& name, const std::vector<LaunchSample>& samples) {
    Row row;
    row.median = Summarize(name, samples);
    std::vector<double> frames;
    for (const LaunchSample& sample : samples)
        frames.push_back(sample.firstFrameMs);
    if (!frames.empty() &&
        std::none_of(frames.begin(), frames.end(), [](double ms) { return std::isnan(ms); })) {
        row.fastestMs = *std::min_element(frames.begin(), frames.end());
        row.slowestMs = *std::max_element(frames.begin(), frames.end());
    }
    return row;
}

std::string Spread(const Row& row) {
    return Number(row.fastestMs, "%.1f") + " to " + Number(row.slowestMs, "%.1f ms");
}

void Print(const std::vector<Row>& rows, const e2e::SwayOptions& screen, int runs,
           double idleSeconds, double loadBefore, double loadAfter) {
    const LaunchSample& native = rows[kNative].median.median;
    printf(
        "Medians of %d runs on a headless sway at %d x %d, %d Hz, scale %g (idle over %.1f s; "
        "load average %.1f before, %.1f after, on %ld CPUs):\n\n",
        runs, screen.width, screen.height, screen.refreshHz, screen.scale, idleSeconds, loadBefore,
        loadAfter, sysconf(_SC_NPROCESSORS_ONLN));
    printf("%-38s %11s %12s %18s %6s %10s %12s %14s\n", "program", "first shown", "first frame",
           "fastest to slowest", "x M", "peak RSS", "idle CPU", "idle switches");
    for (const Row& row : rows) {
        const LaunchSample& s = row.median.median;
        printf("%-38s %11s %12s %18s %6s %10s %12s %14s\n", row.median.name.c_str(),
               Number(s.mappedMs, "%.1f ms").c_str(), Number(s.firstFrameMs, "%.1f ms").c_str(),
               Spread(row).c_str(), Ratio(s.firstFrameMs, native.firstFrameMs).c_str(),
               Number(s.peakRssMiB, "%.1f MiB").c_str(),
               Number(s.idleCpuMsPerS, "%.3f ms/s").c_str(),
               Number(s.idleSwitchesPerS, "%.1f/s").c_str());
    }
    printf("(x M: the program's first frame divided by native Moravel's.)\n\n");

    const double toFloor = native.firstFrameMs / rows[kFloor].median.median.firstFrameMs;
    const double toXwayland =
        native.firstFrameMs / rows[kThroughXwayland].median.median.firstFrameMs;
    printf(
        "Targets: native first frame within 2x of the minimal Wayland program: %s%s; "
        "native faster than through Xwayland: %s%s\n\n",
        Number(toFloor, "%.2fx").c_str(),
        std::isnan(toFloor) ? "" : (toFloor <= 2 ? " (met)" : " (NOT met)"),
        Number(toXwayland, "%.2fx").c_str(),
        std::isnan(toXwayland) ? "" : (toXwayland < 1 ? " (met)" : " (NOT met)"));

    printf("Markdown:\n\n");
    printf(
        "| Program | First frame | Fastest to slowest | vs native Moravel | Peak RSS | Idle CPU "
        "over %.0f s |\n",
        idleSeconds);
    printf("|---|---:|---:|---:|---:|---:|\n");
    for (const Row& row : rows) {
        const LaunchSample& s = row.median.median;
        printf("| %s | %s | %s | %s | %s | %s |\n", row.median.name.c_str(),
               Number(s.firstFrameMs, "%.1f ms").c_str(), Spread(row).c_str(),
               Ratio(s.firstFrameMs, native.firstFrameMs).c_str(),
               Number(s.peakRssMiB, "%.1f MiB").c_str(),
               Number(s.idleCpuMsPerS, "%.3f ms/s").c_str());
    }
}

}  // namespace

int WaylandBench(const WaylandBenchOptions& options) {
    std::string error;
    if (!e2e::Sway::Installed(&error)) {
        fprintf(stderr, "moravel_bench: %s is missing\n", error.c_str());
        return 1;
    }
    kit::test::TempFolder home;
    e2e::SwayOptions screen;
    // Small, so that copying each frame costs the compositor little (its
    // clients' frame callbacks wait for the copy). Refreshed at 1000 Hz
    // unless asked, so that a frame a client commits is presented at once,
    // as Xvfb shows each change at once: at sway's own 60 Hz, every frame
    // after the first waits for the output's next refresh, up to 16.7 ms,
    // more than the floor's whole start.
    screen.width = 640;
    screen.height = 480;
    screen.refreshHz = options.refreshHz;
    screen.xwayland = true;
    std::unique_ptr<e2e::Sway> sway = e2e::Sway::Start(home.Path(), screen, &error);
    std::unique_ptr<OutputFrames> frames;
    if (sway)
        frames = OutputFrames::Connect(sway->SocketPath(), &error);
    if (!frames) {
        fprintf(stderr, "moravel_bench: %s\n", error.c_str());
        return 1;
    }

    const std::vector<Program> programs = Programs(options, sway->XwaylandDisplay());
    std::vector<std::vector<LaunchSample>> samples(programs.size());
    const double loadBefore = LoadAverage();
    // Round 0 warms the file cache, the compositor and Xwayland; it is not
    // counted. Each round starts with the next program, so that none is
    // always launched right after the same other one.
    for (int round = 0; round <= options.runs; round++) {
        fprintf(stderr, "\rround %d of %d", round, options.runs);
        for (size_t k = 0; k < programs.size(); k++) {
            const size_t p = (k + size_t(round)) % programs.size();
            LaunchSample sample;
            if (!ProbeOnSway(*sway, *frames, home, programs[p], options.refreshHz,
                             options.idleSeconds, &sample))
                return 1;
            if (round > 0)
                samples[p].push_back(sample);
        }
    }
    fprintf(stderr, "\n");
    const double loadAfter = LoadAverage();

    std::vector<Row> rows;
    for (size_t p = 0; p < programs.size(); p++)
        rows.push_back(SummarizeRow(programs[p].name, samples[p]));
    Print(rows, screen, options.runs, options.idleSeconds, loadBefore, loadAfter);
    return 0;
}

}  // namespace bench
