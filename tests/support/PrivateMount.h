// Runs a function in a child process that has its own mount namespace, with a
// small tmpfs mounted over a folder of the test's own. Lets a test fill a disk
// or make it read-only without touching anything outside its folder.
#ifndef MORAVEL_TESTS_PRIVATE_MOUNT_H
#define MORAVEL_TESTS_PRIVATE_MOUNT_H

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// What happened in the child: Unsupported when the machine allows no private
// mount (not root, or no mount namespaces), else the function's exit code.
struct PrivateMountResult {
    bool unsupported = false;
    int exitCode = -1;
};

// Mounts a tmpfs of `sizeKiB` over `folder` in a private mount namespace, runs
// `prepare` there, remounts read-only when asked, then runs `body` and exits
// with its result.
inline PrivateMountResult RunWithPrivateMount(const std::string& folder, int sizeKiB, bool readOnly,
                                              const std::function<void()>& prepare,
                                              const std::function<int()>& body) {
    const int kUnsupported = 77;
    pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            _exit(kUnsupported);
        }
        std::string options = "size=" + std::to_string(sizeKiB) + "k,mode=0755";
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            _exit(kUnsupported);
        prepare();
        if (readOnly &&
            mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            _exit(kUnsupported);
        }
        _exit(body());
    }
    PrivateMountResult result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return result;
    result.unsupported = WEXITSTATUS(status) == kUnsupported;
    result.exitCode = WEXITSTATUS(status);
    return result;
}

#endif
