#include "app/ProcessSetup.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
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

}  // namespace

void SetUpProcess() {
    OpenStandardDescriptors();
    signal(SIGXFSZ, SIG_IGN);
    std::set_terminate(EndWithOneLine);
}

}  // namespace kit
