// Runs a check in a forked child process whose surroundings the test changes
// (a private mount, a seccomp filter, another user), so that the change
// cannot reach the test process itself.
#ifndef MORAVEL_TESTS_CHILD_RUN_H
#define MORAVEL_TESTS_CHILD_RUN_H

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// What happened in the child: `unsupported` when `setUp` found the machine
// unable to provide the surroundings, else the exit code of `body` (-1 when
// the child did not exit normally).
struct ChildRunResult {
    bool unsupported = false;
    int exitCode = -1;
};

// Forks; in the child, runs `setUp` (false: unsupported) and then `body`,
// whose result is the child's exit code. The child's whole run is bounded.
inline ChildRunResult RunInChild(const std::function<bool()>& setUp,
                                 const std::function<int()>& body) {
    const int kUnsupported = 77;
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        _exit(setUp() ? body() : kUnsupported);
    }
    ChildRunResult result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return result;
    result.unsupported = WEXITSTATUS(status) == kUnsupported;
    result.exitCode = WEXITSTATUS(status);
    return result;
}

#endif
