#include "app/ProcessSetup.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace kit {

namespace {

void OpenStandardDescriptors() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor is this one.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            close(opened);
    }
}

[[noreturn]] void EndWithOneLine() {
    const char* what = "an unexpected failure";
    try {
        if (std::exception_ptr failure = std::current_exception())
            std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {
    }
    fprintf(stderr, "%s: cannot go on: %s\n", program_invocation_short_name, what);
    fflush(nullptr);
    _exit(EXIT_FAILURE);
}

// What the main thread may need: FreeType's hinting of a glyph alone takes
// some 80 KiB of stack. And what the main thread and every later thread get,
// as with the usual limit.
constexpr rlim_t kStackNeeded = 256 * 1024;
constexpr rlim_t kStackGiven = 8 * 1024 * 1024;

void MakeStacksLargeEnough() {
    rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < kStackGiven) {
        // The main thread's stack grows up to the soft limit of the moment.
        const rlim_t wanted = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > kStackGiven
                                  ? kStackGiven
                                  : limit.rlim_max;
        const rlim_t before = limit.rlim_cur;
        limit.rlim_cur = wanted;
        if (wanted > before && setrlimit(RLIMIT_STACK, &limit) != 0)
            limit.rlim_cur = before;
        if (limit.rlim_cur < kStackNeeded) {
            fprintf(stderr,
                    "%s: the stack size limit is %llu KiB (ulimit -s); it needs at least "
                    "%llu KiB\n",
                    program_invocation_short_name,
                    static_cast<unsigned long long>(limit.rlim_cur / 1024),
                    static_cast<unsigned long long>(kStackNeeded / 1024));
            fflush(nullptr);
            _exit(EXIT_FAILURE);
        }
    }
    // New threads take the limit the process started with; the kit's, its
    // libraries' and the accessibility bridge's get the usual size instead.
    pthread_attr_t defaults;
    if (pthread_getattr_default_np(&defaults) != 0)
        return;
    size_t size = 0;
    if (pthread_attr_getstacksize(&defaults, &size) == 0 && size < kStackGiven &&
        pthread_attr_setstacksize(&defaults, kStackGiven) == 0)
        pthread_setattr_default_np(&defaults);
    pthread_attr_destroy(&defaults);
}

}  // namespace

void SetUpProcess() {
    OpenStandardDescriptors();
    MakeStacksLargeEnough();
    signal(SIGXFSZ, SIG_IGN);
    std::set_terminate(EndWithOneLine);
}

}  // namespace kit
