/*
 * Forks a save and steps it with ptrace. StartTracedSave leaves the child stopped, which the
 * stepping calls and Finish rely on; Finish or Kill then reaps it. The tracer is a thread, so they
 * must all run on the one that started the child.
 */
#include "TracedSave.h"

#include "DriverSettings.h"
#include "ModeTable.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

pid_t StartTracedSave(int mode) {
    pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        selectedMode = mode;
        // _exit keeps the child from flushing stdio buffers and running exit handlers copied from
        // the parent.
        _exit(WritePrefs().Ok() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
        return -1;
    return child;
}

int RunSyscallStops(pid_t child, int stops) {
    int status = 0;
    for (int made = 0; made < stops; made++) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0)
            return made;
        // An ended child is reaped here, so its pid is no longer valid afterwards.
        if (waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status))
            return made;
    }
    return stops;
}

bool RunUntil(pid_t child, const std::function<bool()>& reached, int stops) {
    for (int made = 0; made < stops; made++) {
        if (RunSyscallStops(child, 1) != 1)
            return false;
        if (reached())
            return true;
    }
    return false;
}

int Finish(pid_t child) {
    int status = 0;
    if (ptrace(PTRACE_DETACH, child, nullptr, nullptr) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void Kill(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}
