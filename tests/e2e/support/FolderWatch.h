// Waits, with a bound, for something to change in a folder: a file made,
// written to or removed there (inotify), so that a test waits on files that
// other processes write without sleeping.
#ifndef E2E_FOLDER_WATCH_H
#define E2E_FOLDER_WATCH_H

#include "Deadline.h"

#include <functional>
#include <string>

namespace e2e {

class FolderWatch {
public:
    // Watches `folder`, which must exist; Valid() tells whether it could.
    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    bool Valid() const { return fFd >= 0 && fWatch >= 0; }
    // Checks `condition` now and again after each change in the folder; true
    // once it holds, false when it did not before the deadline.
    bool WaitUntil(const std::function<bool()>& condition, const Deadline& deadline);

private:
    int fFd = -1;
    int fWatch = -1;
};

}  // namespace e2e

#endif
