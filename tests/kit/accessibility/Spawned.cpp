/*
 * Forks and executes a program with its output on a pipe, then reads that pipe against a deadline.
 * ReadLine hands out one line and keeps what came after it in fPending; Finish continues from
 * there, reads to the end of the pipe and collects the exit code. Finish and Kill set fPid to -1
 * once the program is reaped, so a later Kill, such as the destructor's, does nothing.
 */
#include "Spawned.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>

namespace kit::test {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds up, so that 0.3 ms left counts as 1 and not as expired. A deadline in the past gives 0,
// since poll would take a negative number as no limit.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The pointers borrow from `texts`, which must outlive them unchanged; the null at the end is what
// execve stops at.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Spawned::Spawned(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& errorFile) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    // Built before the fork, because allocating in the child could hang on a heap lock that
    // another thread held.
    std::vector<char*> arguments = Pointers(argv);
    std::vector<char*> variables = Pointers(environment);
    const pid_t parent = getpid();
    fPid = fork();
    if (fPid == 0) {
        // Only calls that are safe between fork and exec. A test that crashes
        // takes the program with it.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // A parent that died before prctl took effect sends no signal; the changed parent id
        // reveals it. dup2 leaves the copies without close-on-exec, so they survive execve.
        if (getppid() != parent || input < 0 || errors < 0 || dup2(input, STDIN_FILENO) < 0 ||
            dup2(pipeEnds[1], STDOUT_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0)
            _exit(127);
        execve(arguments[0], arguments.data(), variables.data());
        _exit(127);
    }
    if (fPid > 0)
        setpgid(fPid, fPid);  // so that Kill() finds the group even before the child sets it
    // While this end stayed open, reading would never see the end of the output.
    close(pipeEnds[1]);
    fOutput = pipeEnds[0];
}

Spawned::~Spawned() {
    Kill();
    if (fOutput >= 0)
        close(fOutput);
}

std::optional<std::string> Spawned::ReadLine(Timeout timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    size_t end;
    while ((end = fPending.find('\n')) == std::string::npos) {
        pollfd watched = {fOutput, POLLIN, 0};
        const int left = MillisecondsLeft(deadline);
        if (left == 0 || poll(&watched, 1, left) <= 0)
            return std::nullopt;
        char chunk[1024];
        const ssize_t count = read(fOutput, chunk, sizeof chunk);
        if (count <= 0)
            return std::nullopt;
        fPending.append(chunk, count);
    }
    std::string line = fPending.substr(0, end);
    fPending.erase(0, end + 1);
    return line;
}

std::optional<int> Spawned::Finish(Timeout timeout, std::string* output) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        pollfd watched = {fOutput, POLLIN, 0};
        const int left = MillisecondsLeft(deadline);
        if (left == 0 || poll(&watched, 1, left) <= 0) {
            Kill();
            return std::nullopt;
        }
        char chunk[1024];
        const ssize_t count = read(fOutput, chunk, sizeof chunk);
        if (count <= 0)
            break;
        fPending.append(chunk, count);
    }
    *output = std::move(fPending);
    fPending.clear();
    // Its output has ended; wait for its exit, as long as time is left.
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, fPid, 0));
    pollfd watched = {exited, POLLIN, 0};
    const bool ended = exited >= 0 && poll(&watched, 1, MillisecondsLeft(deadline)) > 0;
    if (exited >= 0)
        close(exited);
    int status = 0;
    if (!ended || waitpid(fPid, &status, WNOHANG) != fPid) {
        Kill();
        return std::nullopt;
    }
    // Once reaped, the id may be given to another process, which Kill must not hit.
    fPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Spawned::Kill() {
    if (fPid <= 0)
        return;
    // The group: with whatever the program started itself.
    kill(-fPid, SIGKILL);
    int status;
    while (waitpid(fPid, &status, 0) < 0 && errno == EINTR) {
    }
    fPid = -1;
}

}  // namespace kit::test
