/*
 * Reads figures about a process and the system from the text files under /proc. Nothing is kept
 * between calls: ReadCpuUse gives running totals, and ProbeProgram subtracts two readings to get a
 * rate. A file that can't be read adds zero and reports no error.
 */
#include "ProcessStats.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

double PeakRssMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return atol(line.substr(6).c_str()) / 1024.0;  // the line is in kB
    }
    // Reached when the process is gone or its status has no VmHWM line.
    return 0;
}

CpuUse ReadCpuUse(pid_t pid) {
    CpuUse use;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return use;
    // Threads are listed afresh on each call, so one that has ended drops out of the total.
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = tasks + "/" + entry->d_name;
        // The first number is the thread's time on the CPU in nanoseconds: 2,000,000 adds 2 ms.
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

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

}  // namespace bench
