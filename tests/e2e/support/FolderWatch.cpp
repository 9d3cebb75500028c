#include "FolderWatch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace e2e {

FolderWatch::FolderWatch(const std::string& folder) : fFd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (fFd >= 0)
        fWatch = inotify_add_watch(
            fFd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE);
}

FolderWatch::~FolderWatch() {
    if (fFd >= 0)
        close(fFd);
}

bool FolderWatch::WaitUntil(const std::function<bool()>& condition, const Deadline& deadline) {
    if (!Valid())
        return condition();
    char events[4096];
    for (;;) {
        // Changes that came before the check are drained first: the check
        // sees them, and a change after it wakes the poll.
        while (read(fFd, events, sizeof(events)) > 0) {
        }
        if (condition())
            return true;
        if (deadline.Passed())
            return false;
        pollfd waiting = {fFd, POLLIN, 0};
        poll(&waiting, 1, deadline.RemainingMs());
    }
}

}  // namespace e2e
