#include "root/AppendWhole.h"

#include "root/WriteAll.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace kit {

namespace {

// How long to wait for another appender, and how often to look again. An
// appender holds the lock for one write and a flush; a process that holds it
// longer must not keep the record (and whoever asked for it) waiting forever.
const int kLockWaitMillis = 5000;
const int kLockRetryMillis = 10;

int Lock(int fd) {
    const timespec pause = {0, kLockRetryMillis * 1000000L};
    for (int waited = 0;; waited += kLockRetryMillis) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (waited >= kLockWaitMillis)
            return EWOULDBLOCK;
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

int AppendWhole(int fd, const std::string& record, bool* leftPart) {
    *leftPart = false;
    int error = Lock(fd);
    if (error != 0)
        return error;
    // Appenders take turns, so the record goes at this length.
    struct stat before;
    if (fstat(fd, &before) != 0) {
        error = errno;
    } else {
        error = WriteAll(fd, record.data(), record.size());
        if (error == 0 && fsync(fd) != 0)
            error = errno;
        // Cutting back only shrinks the file, which a file-size limit allows.
        if (error != 0)
            *leftPart = ftruncate(fd, before.st_size) != 0;
    }
    flock(fd, LOCK_UN);
    return error;
}

}  // namespace kit
