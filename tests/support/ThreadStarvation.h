// Makes starting a thread fail in this process, as it does when the system
// has no memory left for another thread's stack: the address space is limited
// to what is mapped now, and a little more for small allocations. For death
// tests, whose child process ends with the test.
#ifndef KIT_TEST_THREAD_STARVATION_H
#define KIT_TEST_THREAD_STARVATION_H

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace kit::test {

// False where the limit cannot work: the sanitizers reserve terabytes of
// address space up front.
constexpr bool CanStarveThreads() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

inline bool StarveThreads() {
    unsigned long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return false;
    const bool read = fscanf(statm, "%lu", &pages) == 1;
    fclose(statm);
    if (!read)
        return false;
    // A thread's stack takes megabytes; a megabyte more leaves room for the
    // small allocations the code under test makes.
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (1 << 20);
    const rlimit bound = {limit, limit};
    return setrlimit(RLIMIT_AS, &bound) == 0;
}

}  // namespace kit::test

#endif
