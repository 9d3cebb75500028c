#include "app/RelaunchRequests.h"

namespace kit {

bool RelaunchRequests::Ask(const std::function<status_t()>& post,
                           std::chrono::milliseconds timeout) {
    uint64_t before;
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (fClosed)
            return false;
        before = fTaken;
    }
    // Any relaunch dispatched from here on asks the windows forward after
    // this request came, whichever post it was.
    if (post() != B_OK)
        return false;
    std::unique_lock<std::mutex> lock(fLock);
    fChanged.wait_for(lock, timeout, [&] { return fTaken != before || fClosed; });
    return fTaken != before;
}

void RelaunchRequests::Taken() {
    std::lock_guard<std::mutex> lock(fLock);
    fTaken++;
    fChanged.notify_all();
}

void RelaunchRequests::Close() {
    std::lock_guard<std::mutex> lock(fLock);
    fClosed = true;
    fChanged.notify_all();
}

}  // namespace kit
