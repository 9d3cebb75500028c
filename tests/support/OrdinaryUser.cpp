/*
 * Forks a child that gives up root, runs the check and writes its problem text into a pipe, while
 * the parent reads that pipe to its end and then reaps the child. An empty text stands for success
 * on both sides. A child that dies early leaves the pipe empty too, so the parent also looks at
 * how the child ended before it believes the silence.
 */
#include "OrdinaryUser.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace kit::test {

namespace fs = std::filesystem;

namespace {

std::string Failed(const std::string& what) {
    return what + ": " + strerror(errno);
}

// Makes the child process "nobody", owner of `folders`; returns what went
// wrong, or an empty text.
std::string BecomeOrdinaryUser(const std::vector<fs::path>& folders) {
    if (geteuid() != 0)
        return "";
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* entry = getpwnam("nobody")) {
        uid = entry->pw_uid;
        gid = entry->pw_gid;
    }
    for (const fs::path& folder : folders) {
        std::error_code error;
        // lchown changes a link itself, so a link in the folder does not hand over what it leads
        // to.
        if (lchown(folder.c_str(), uid, gid) != 0)
            return Failed("cannot hand " + folder.string() + " to uid " + std::to_string(uid));
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (lchown(it->path().c_str(), uid, gid) != 0)
                return Failed("cannot hand " + it->path().string() + " over");
        }
        if (error)
            return "cannot go through " + folder.string() + ": " + error.message();
    }
    // Groups first: once the user has changed, they can no longer be.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
        return Failed("cannot become uid " + std::to_string(uid));
    // This has to fail: with root still in reach, the check could get past permissions that stop a
    // user.
    if (setuid(0) == 0 || geteuid() == 0)
        return "could become root again";
    // Owning a folder is not enough, as every folder above it must let the user through too.
    // access() goes by the real uid, which setuid() has changed as well.
    for (const fs::path& folder : folders) {
        if (access(folder.c_str(), R_OK | W_OK | X_OK) != 0)
            return Failed("uid " + std::to_string(uid) + " cannot reach " + folder.string() +
                          " (is the temporary folder open to all?)");
    }
    return "";
}

void WriteAll(int fd, const std::string& text) {
    // write() may take only a part of the text, so go on from where it stopped.
    for (size_t done = 0; done < text.size();) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += size_t(written);
    }
}

// Reads `fd` to its end, for at most `timeout`; false when time ran out.
bool ReadAll(int fd, Timeout timeout, std::string* text) {
    // One deadline for the whole read, so that a child writing little by little cannot stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Cut to whole milliseconds: 0.4 ms left becomes 0 and counts as time run out.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd poller = {fd, POLLIN, 0};
        const int ready = poll(&poller, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        text->append(buffer, size_t(got));
    }
}

}  // namespace

std::string AsOrdinaryUser(const std::vector<fs::path>& folders,
                           const std::function<std::string()>& check, Timeout timeout) {
    int channel[2];
    // A program started by the check does not inherit the pipe; its copy of the write end would
    // keep the parent reading after the child had gone.
    if (pipe2(channel, O_CLOEXEC) != 0)
        return Failed("no pipe");
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return Failed("no child process");
    }
    if (child == 0) {
        close(channel[0]);
        std::string problem = BecomeOrdinaryUser(folders);
        if (problem.empty())
            problem = check();
        WriteAll(channel[1], problem);
        // Skips exit handlers and the flushing of stdio buffers, both of which the child has
        // copied from the parent.
        _exit(problem.empty() ? 0 : 1);
    }
    // The parent's own write end would keep the pipe from ever reaching its end.
    close(channel[1]);
    std::string problem;
    const bool ended = ReadAll(channel[0], timeout, &problem);
    close(channel[0]);
    // The wait below has no bound of its own, so a child that is late must be killed first.
    if (!ended)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended)
        return "the check did not end in time";
    if (WIFSIGNALED(status))
        return "the check ended by signal " + std::to_string(WTERMSIG(status));
    // A check that itself calls exit(3), for one, ends normally but sends no text.
    if (problem.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        return "the check failed without saying why";
    return problem;
}

}  // namespace kit::test
