/*
 * Ties a flock on a folder to the object's lifetime: the constructor takes it shared, TryAlone
 * tries to raise it, and closing the descriptor drops it.
 */
#include "root/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace kit {

namespace {

int Lock(int fd, int operation) {
    int result;
    do
        result = flock(fd, operation);
    while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

FolderLock::FolderLock(int folder) {
    // "." opens the folder itself, whatever descriptor `folder` is.
    fFd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fFd >= 0 && Lock(fFd, LOCK_SH) != 0) {
        // With fFd back at -1, TryAlone fails and the destructor closes nothing.
        close(fFd);
        fFd = -1;
    }
}

FolderLock::~FolderLock() {
    if (fFd >= 0)
        close(fFd);
}

bool FolderLock::TryAlone() {
    return fFd >= 0 && Lock(fFd, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace kit
