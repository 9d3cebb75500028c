// Runs a function in a child process that has its own mount namespace, with a
// small tmpfs mounted over a folder of the test's own. Lets a test fill a disk
// or make it read-only without touching anything outside its folder.
#ifndef MORAVEL_TESTS_PRIVATE_MOUNT_H
#define MORAVEL_TESTS_PRIVATE_MOUNT_H

#include "ChildRun.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

using PrivateMountResult = ChildRunResult;

// Mounts a tmpfs of `sizeKiB` over `folder` in a private mount namespace, runs
// `prepare` there, remounts read-only when asked, then runs `body` and exits
// with its result. Unsupported when the machine allows no private mount (not
// root, or no mount namespaces).
inline PrivateMountResult RunWithPrivateMount(const std::string& folder, int sizeKiB, bool readOnly,
                                              const std::function<void()>& prepare,
                                              const std::function<int()>& body) {
    return RunInChild(
        [&] {
            if (unshare(CLONE_NEWNS) != 0 ||
                mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return false;
            const std::string options = "size=" + std::to_string(sizeKiB) + "k,mode=0755";
            if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
                return false;
            prepare();
            return !readOnly ||
                   mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        },
        body);
}

#endif
