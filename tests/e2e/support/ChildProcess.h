// A process started for a test, with a bounded wait for its end. A process
// still running when the object goes is killed and reaped.
#ifndef E2E_CHILD_PROCESS_H
#define E2E_CHILD_PROCESS_H

#include "Deadline.h"

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct LaunchOptions {
    std::vector<std::string> argv;  // argv[0] is looked up in PATH when it has no slash
    // Changes to this process's environment: a value sets, nullopt removes.
    std::map<std::string, std::optional<std::string>> env;
    std::string stdoutPath = "/dev/null";
    std::string stderrPath = "/dev/null";
    // Descriptors handed down: this process's fd -> the child's fd.
    std::map<int, int> inherit;
};

class ChildProcess {
public:
    // Null, with the reason in `error`, when the program cannot be started.
    static std::unique_ptr<ChildProcess> Launch(const LaunchOptions& options,
                                                std::string* error = nullptr);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return fPid; }
    // A descriptor that polls readable once the process has ended.
    int ExitFd() const { return fPidFd; }

    // Waits at most `timeout` for the process to end. True once it has.
    bool WaitExit(milliseconds timeout);
    bool HasExited() const { return fReaped; }
    // After it has ended: exited normally (not by a signal), and with which code.
    bool ExitedNormally() const { return fReaped && WIFEXITED(fStatus); }
    int ExitCode() const { return WIFEXITED(fStatus) ? WEXITSTATUS(fStatus) : -1; }
    int WaitStatus() const { return fStatus; }
    // Resources used, from wait4. Its ru_maxrss is no measure of the program:
    // it is at least the size of this process, which the program started from.
    const rusage& Usage() const { return fUsage; }

    void Signal(int signal);
    // Ends the process: SIGTERM, then SIGKILL if it has not ended within
    // `patience`; waits as long again for it to go.
    void Terminate(milliseconds patience);
    // Stops the process (SIGSTOP) and returns once all its threads have
    // stopped; false when it could not be stopped (it had ended).
    bool Stop();

private:
    ChildProcess(pid_t pid, int pidFd) : fPid(pid), fPidFd(pidFd) {}
    bool Reap();

    pid_t fPid;
    int fPidFd;
    bool fReaped = false;
    int fStatus = 0;
    rusage fUsage = {};
};

// Runs a program to its end, at most `timeout`; its exit code, or -1 when it
// could not start, was killed or ran out of time.
int RunProgram(const LaunchOptions& options, milliseconds timeout);

}  // namespace e2e

#endif
