/*
 * Loops over write, moving past the bytes each call accepted, until none remain.
 */
#include "root/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace kit {

int WriteAll(int fd, const void* data, size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = write(fd, next, size);
        if (written < 0) {
            // Interrupted before any byte went out: the same range is retried.
            if (errno == EINTR)
                continue;
            return errno;
        }
        next += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

}  // namespace kit
