/*
 * Reduces the samples of repeated launches to medians and prints them as a terminal table and as
 * Markdown. Summarize takes the median of each figure through Median, and PrintReport passes the
 * filled Report to the two printers, which format through Number and Ratio. A missing figure
 * travels as NaN from the sample through the median and the ratio and appears as n/a. The first
 * program in the list is the base of the ratios, so the list must not be empty.
 */
#include "Report.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

std::string Number(double value, const char* format) {
    // `format` must take exactly one double. Text beyond 31 characters is cut off.
    char text[32];
    if (std::isnan(value) || std::isinf(value))
        snprintf(text, sizeof(text), "n/a");
    else
        snprintf(text, sizeof(text), format, value);
    return text;
}

// A figure against Moravel's: how many times Moravel's it is.
std::string Ratio(double value, double moravel) {
    // The comparison is false for NaN as well as for zero, so a missing base gives n/a and there
    // is no division by zero. 30 against 20 gives 1.50.
    return Number(moravel > 0 ? value / moravel : kNone, "%.2f");
}

namespace {

void PrintPlain(const Report& r) {
    const LaunchSample& moravel = r.programs[0].median;
    // The name column is at least 15 wide and grows with the longest name; `%-*s` takes this width
    // as an argument, in the header and rows alike.
    int nameWidth = 15;
    for (const ProgramSummary& p : r.programs)
        nameWidth = std::max(nameWidth, static_cast<int>(p.name.size()));
    printf("%-*s %10s %12s %8s %10s %8s %12s %14s\n", nameWidth, "program", "mapped", "first frame",
           "x M", "peak RSS", "x M", "idle CPU", "idle switches");
    for (const ProgramSummary& p : r.programs) {
        const LaunchSample& s = p.median;
        printf("%-*s %10s %12s %8s %10s %8s %12s %14s\n", nameWidth, p.name.c_str(),
               Number(s.mappedMs, "%.1f ms").c_str(), Number(s.firstFrameMs, "%.1f ms").c_str(),
               Ratio(s.firstFrameMs, moravel.firstFrameMs).c_str(),
               Number(s.peakRssMiB, "%.1f MiB").c_str(),
               Ratio(s.peakRssMiB, moravel.peakRssMiB).c_str(),
               Number(s.idleCpuMsPerS, "%.3f ms/s").c_str(),
               Number(s.idleSwitchesPerS, "%.1f/s").c_str());
    }
    printf("(x M: the program's figure divided by Moravel's.)\n\n");
    // The ratio here is Moravel's time over the shell's, the other way round from the Markdown
    // table: 60 ms against 3 ms prints 20.0x.
    printf(
        "Save round trip: Moravel %s (launch, first frame, pick a mode, Save, exit); "
        "shell one-liner %s; ratio %s\n\n",
        Number(r.moravelSaveMs, "%.1f ms").c_str(), Number(r.shellSaveMs, "%.1f ms").c_str(),
        Number(r.moravelSaveMs / r.shellSaveMs, "%.1fx").c_str());

    // The frame target holds at scale 1; a scaled window has four times the
    // pixels of the floor's.
    const double frameRatio = moravel.firstFrameMs / r.programs[r.minimal].median.firstFrameMs;
    // The memory limit depends on the scale too: 12 MiB at scale 1 and 20 above it.
    const double rssLimit = r.scale > 1 ? 20 : 12;
    // The frame target gets a verdict only at scale 1 and with a known ratio. A ratio of exactly
    // 1.5 still meets it, while memory has to be strictly below its limit.
    printf(
        "Targets: first frame within 1.5x of the minimal Xlib program: %s%s; "
        "peak RSS under %.0f MiB: %s%s; idle: %s CPU, %s context switches\n\n",
        Number(frameRatio, "%.2fx").c_str(),
        std::isnan(frameRatio) || r.scale > 1 ? " (no target at this scale)"
                                              : (frameRatio <= 1.5 ? " (met)" : " (NOT met)"),
        rssLimit, Number(moravel.peakRssMiB, "%.1f MiB").c_str(),
        moravel.peakRssMiB < rssLimit ? " (met)" : " (NOT met)",
        Number(moravel.idleCpuMsPerS, "%.3f ms/s").c_str(),
        Number(moravel.idleSwitchesPerS, "%.1f/s").c_str());
}

void PrintMarkdown(const Report& r) {
    const LaunchSample& moravel = r.programs[0].median;
    printf("Markdown:\n\n");
    printf(
        "| Program | First frame | vs Moravel | Peak RSS | vs Moravel | Idle CPU over %.0f s |\n",
        r.idleSeconds);
    printf("|---|---:|---:|---:|---:|---:|\n");
    // Moravel gets a row like the others, so its own ratios print as 1.00 when its figures are
    // above zero.
    for (const ProgramSummary& p : r.programs) {
        const LaunchSample& s = p.median;
        printf("| %s | %s | %s | %s | %s | %s |\n", p.name.c_str(),
               Number(s.firstFrameMs, "%.1f ms").c_str(),
               Ratio(s.firstFrameMs, moravel.firstFrameMs).c_str(),
               Number(s.peakRssMiB, "%.1f MiB").c_str(),
               Ratio(s.peakRssMiB, moravel.peakRssMiB).c_str(),
               Number(s.idleCpuMsPerS, "%.3f ms/s").c_str());
    }
    printf("\n| Save round trip | Median | vs Moravel |\n|---|---:|---:|\n");
    printf("| Moravel: launch, pick a mode, Save, exit | %s | 1.00 |\n",
           Number(r.moravelSaveMs, "%.1f ms").c_str());
    // Moravel is the base in this table, hence the fixed 1.00 above: 3 ms against its 60 ms prints
    // 0.05.
    printf("| Shell one-liner writing the same two lines | %s | %s |\n",
           Number(r.shellSaveMs, "%.1f ms").c_str(), Ratio(r.shellSaveMs, r.moravelSaveMs).c_str());
    printf("\nMedians of %d runs on Xvfb; load average %.1f before and %.1f after, on %ld CPUs.\n",
           r.runs, r.loadBefore, r.loadAfter, sysconf(_SC_NPROCESSORS_ONLN));
}

}  // namespace

double Median(std::vector<double> values) {
    if (values.empty())
        return kNone;
    // NaN has to be caught before sorting, because it compares false with everything and would
    // break the order std::sort relies on. One missing run thus makes the whole figure n/a instead
    // of quietly shrinking the sample.
    for (double value : values) {
        if (std::isnan(value))
            return kNone;
    }
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // An odd count has a middle value: 1, 4, 9 gives 4. An even count takes the mean of the middle
    // two: 1, 2, 4, 9 gives 3.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

ProgramSummary Summarize(const std::string& name, const std::vector<LaunchSample>& samples) {
    // The member pointer picks the figure, so each one is collected and sorted by itself. The
    // summary can therefore mix values from different runs, and a figure that is missing doesn't
    // affect the others.
    auto median = [&](double LaunchSample::*field) {
        std::vector<double> values;
        for (const LaunchSample& s : samples)
            values.push_back(s.*field);
        return Median(values);
    };
    ProgramSummary summary;
    summary.name = name;
    summary.median.mappedMs = median(&LaunchSample::mappedMs);
    summary.median.firstFrameMs = median(&LaunchSample::firstFrameMs);
    summary.median.peakRssMiB = median(&LaunchSample::peakRssMiB);
    summary.median.idleCpuMsPerS = median(&LaunchSample::idleCpuMsPerS);
    summary.median.idleSwitchesPerS = median(&LaunchSample::idleSwitchesPerS);
    return summary;
}

void PrintReport(const Report& report) {
    printf(
        "Medians of %d runs on Xvfb %s at %d bits, Moravel at scale %d (idle over %.1f s; load "
        "average %.1f before, %.1f after):\n\n",
        report.runs, report.display.c_str(), report.depth, report.scale, report.idleSeconds,
        report.loadBefore, report.loadAfter);
    PrintPlain(report);
    PrintMarkdown(report);
}

}  // namespace bench
