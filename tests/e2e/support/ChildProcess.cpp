/*
 * Starts programs with posix_spawnp and follows each through a pidfd until it is reaped. Launch
 * prepares arguments, environment and descriptors, then gives pid and pidfd to the object.
 * WaitExit polls the pidfd and leaves it to Reap to collect status and usage and set fReaped.
 * Signal, Stop and the destructor check that flag before they use the pid, since the system may
 * give a reaped pid to another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace e2e {

namespace {

std::vector<std::string> MakeEnvironment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    // Keyed by name, so that a change replaces the inherited entry instead of adding a second one.
    std::map<std::string, std::string> values;
    for (char** entry = environ; *entry != nullptr; entry++) {
        // Splits at the first equals sign: "A=b=c" is the name "A" with the value "b=c". Entries
        // without one are left out.
        const char* equals = strchr(*entry, '=');
        if (equals != nullptr)
            values[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
    }
    for (const auto& [name, value] : changes) {
        if (value)
            values[name] = *value;
        else
            values.erase(name);
    }
    std::vector<std::string> list;
    for (const auto& [name, value] : values)
        list.push_back(name + "=" + value);
    return list;
}

// The pointers lead into `strings`, which must outlive them and stay unchanged. The closing null
// marks the end of the list for the spawn call.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::Launch(const LaunchOptions& options,
                                                   std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<ChildProcess> {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    if (options.argv.empty())
        return fail("nothing to run");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, options.stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, options.stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so a descriptor handed down as 1 or 2
    // replaces the file opened above.
    for (const auto& [from, to] : options.inherit)
        posix_spawn_file_actions_adddup2(&actions, from, to);

    std::vector<std::string> argv = options.argv;
    std::vector<std::string> env = MakeEnvironment(options.env);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(),
                                    envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return fail("cannot start " + argv[0] + ": " + strerror(result));

    // The child has not been reaped yet, so the pid still means this child even if it has already
    // ended.
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd < 0) {
        // The calls below may change errno. No object owns the child yet, so it has to be killed
        // and reaped here.
        const int saved = errno;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return fail(std::string("pidfd_open: ") + strerror(saved));
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pidFd));
}

ChildProcess::~ChildProcess() {
    if (!fReaped) {
        kill(fPid, SIGKILL);
        // SIGKILL cannot be ignored; the wait ends.
        int status;
        waitpid(fPid, &status, 0);
    }
    close(fPidFd);
}

bool ChildProcess::Reap() {
    if (fReaped)
        return true;
    const pid_t done = wait4(fPid, &fStatus, WNOHANG, &fUsage);
    if (done == fPid)
        fReaped = true;
    return fReaped;
}

bool ChildProcess::WaitExit(milliseconds timeout) {
    Deadline deadline(timeout);
    // Reaping comes before polling, so a timeout of 0 still notices a process that has ended. An
    // interrupted poll goes round again with the time that is left.
    while (!Reap()) {
        pollfd fd = {fPidFd, POLLIN, 0};
        const int ready = poll(&fd, 1, deadline.RemainingMs());
        if (ready == 0)
            return Reap();
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return true;
}

void ChildProcess::Signal(int signal) {
    if (!fReaped)
        kill(fPid, signal);
}

void ChildProcess::Terminate(milliseconds patience) {
    Signal(SIGTERM);
    if (!WaitExit(patience))
        Signal(SIGKILL);
    // Returns at once when SIGTERM was enough; otherwise it reaps the killed process.
    WaitExit(patience);
}

bool ChildProcess::Stop() {
    if (fReaped || kill(fPid, SIGSTOP) != 0)
        return false;
    // A stop signal reaches one thread first, and the others only once that
    // one has taken it: until then they run on. SIGSTOP cannot be caught or
    // ignored, so this wait ends, once every thread has stopped (or the
    // process has ended).
    siginfo_t info = {};
    // WNOWAIT leaves the state uncollected, so if the process ended instead, Reap can still fetch
    // its status.
    if (waitid(P_PID, fPid, &info, WSTOPPED | WEXITED | WNOWAIT) != 0)
        return false;
    return info.si_code == CLD_STOPPED;
}

int RunProgram(const LaunchOptions& options, milliseconds timeout) {
    std::unique_ptr<ChildProcess> child = ChildProcess::Launch(options);
    if (!child)
        return -1;
    // On this return the destructor kills and reaps the child.
    if (!child->WaitExit(timeout))
        return -1;
    return child->ExitedNormally() ? child->ExitCode() : -1;
}

}  // namespace e2e
