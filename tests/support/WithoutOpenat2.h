// Runs a function in a child process whose kernel seems to lack openat2: a
// seccomp filter answers the call with ENOSYS, as an older kernel would. Lets
// a test take the kit's other way of keeping lookups inside the boot volume,
// without any switch in the product. HideOpenat2 does the same in a child that
// the test forks itself, for a command that the child then runs.
#ifndef MORAVEL_TESTS_WITHOUT_OPENAT2_H
#define MORAVEL_TESTS_WITHOUT_OPENAT2_H

#include "ChildRun.h"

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

using WithoutOpenat2Result = ChildRunResult;

// Puts a filter in place in the calling process, kept across exec, that
// answers openat2 with ENOSYS. False when no filter could be put in place.
inline bool HideOpenat2() {
#ifdef SYS_openat2
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return false;
    // Make sure that the call is really gone.
    if (syscall(SYS_openat2, AT_FDCWD, ".", nullptr, 0) != -1 || errno != ENOSYS)
        return false;
#endif
    return true;
}

// Runs `body` in a child without openat2. Unsupported when no filter could
// be put in place.
inline WithoutOpenat2Result RunWithoutOpenat2(const std::function<int()>& body) {
    return RunInChild(HideOpenat2, body);
}

#endif
