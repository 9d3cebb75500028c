/*
 * Passes the end of Run() from the helper thread to waiters through a flag under a lock, since
 * std::thread has no timed join.
 */
#include "AppThread.h"

#include <cstdio>
#include <cstdlib>

namespace kit::test {

AppThread::AppThread(BApplication* app) : fApp(app) {
    fThread = std::thread([this] {
        fApp->Run();
        std::lock_guard<std::mutex> lock(fLock);
        fReturned = true;
        fCondition.notify_all();
    });
}

AppThread::~AppThread() {
    if (!fThread.joinable())
        return;
    if (!HasReturned())
        fApp->Quit();
    // Destroying a thread that is still joinable would call std::terminate, so a timeout prints
    // its message and aborts here.
    if (!Join()) {
        fprintf(stderr, "kit::test::AppThread: the application did not quit\n");
        abort();
    }
}

bool AppThread::Join(Timeout timeout) {
    if (!fThread.joinable())
        return true;
    {
        std::unique_lock<std::mutex> lock(fLock);
        if (!fCondition.wait_for(lock, timeout, [this] { return fReturned; }))
            return false;
    }
    fThread.join();
    return true;
}

bool AppThread::HasReturned() {
    std::lock_guard<std::mutex> lock(fLock);
    return fReturned;
}

}  // namespace kit::test
