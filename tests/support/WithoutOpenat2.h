// Runs a function in a child process whose kernel seems to lack openat2: a
// seccomp filter answers the call with ENOSYS, as an older kernel would. Lets
// a test take the kit's other way of keeping lookups inside the boot volume,
// without any switch in the product.
#ifndef MORAVEL_TESTS_WITHOUT_OPENAT2_H
#define MORAVEL_TESTS_WITHOUT_OPENAT2_H

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>

// What happened in the child: unsupported when no filter could be put in
// place, else the function's exit code (-1 when the child did not exit).
struct WithoutOpenat2Result {
    bool unsupported = false;
    int exitCode = -1;
};

inline WithoutOpenat2Result RunWithoutOpenat2(const std::function<int()>& body) {
    const int kUnsupported = 77;
    pid_t child = fork();
    if (child == 0) {
        // The bound of the child's whole run, whatever happens in it.
        alarm(60);
#ifdef SYS_openat2
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program = {static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])),
                              filter};
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit(kUnsupported);
        // Make sure that the call is really gone.
        if (syscall(SYS_openat2, AT_FDCWD, ".", nullptr, 0) != -1 || errno != ENOSYS)
            _exit(kUnsupported);
#endif
        _exit(body());
    }
    WithoutOpenat2Result result;
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return result;
    result.unsupported = WEXITSTATUS(status) == kUnsupported;
    result.exitCode = WEXITSTATUS(status);
    return result;
}

#endif
