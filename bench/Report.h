// The benchmark's results: medians, ratios against Moravel, a table for the
// terminal and the same in Markdown for the README.
#ifndef BENCH_REPORT_H
#define BENCH_REPORT_H

#include "ProgramProbe.h"

#include <string>
#include <vector>

namespace bench {

// The median of the values; n/a (NaN) when there are none or any is n/a.
double Median(std::vector<double> values);

// `value` in `format`, or "n/a" when it is not a number.
std::string Number(double value, const char* format);
// A figure against another (Moravel's): how many times it is.
std::string Ratio(double value, double moravel);

struct ProgramSummary {
    std::string name;
    LaunchSample median;  // each field the median of the runs
};

ProgramSummary Summarize(const std::string& name, const std::vector<LaunchSample>& samples);

struct Report {
    int runs = 0;
    double idleSeconds = 0;
    std::string display;
    int depth = 24;  // the X server's
    int scale = 1;   // Moravel's
    double loadBefore = 0;
    double loadAfter = 0;
    std::vector<ProgramSummary> programs;  // Moravel first
    size_t minimal = 1;                    // the minimal Xlib program's place among them
    double moravelSaveMs = kNone;
    double shellSaveMs = kNone;
};

// Prints the report to standard output: the plain table, the targets and the
// Markdown tables.
void PrintReport(const Report& report);

}  // namespace bench

#endif
