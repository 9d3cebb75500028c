// What /proc tells of a running process: its peak memory and the CPU its
// threads used.
#ifndef BENCH_PROCESS_STATS_H
#define BENCH_PROCESS_STATS_H

#include <sys/types.h>

namespace bench {

// The high-water mark of the process's resident set (VmHWM), in MiB. wait4's
// ru_maxrss would not do: it keeps the larger of the program's peak and that
// of the process it was started from, this benchmark, so small programs would
// all read the same.
double PeakRssMiB(pid_t pid);

struct CpuUse {
    double cpuMs = 0;
    long switches = 0;  // voluntary and not
};

// CPU time and context switches summed over the process's threads.
CpuUse ReadCpuUse(pid_t pid);

// The system's load average over the last minute.
double LoadAverage();

}  // namespace bench

#endif
