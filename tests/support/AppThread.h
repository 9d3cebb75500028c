// Runs BApplication::Run() on a helper thread, so that the test's own thread
// stays free to drive the windows, and joins it with a bound.
#ifndef KIT_TEST_APP_THREAD_H
#define KIT_TEST_APP_THREAD_H

#include "Timeouts.h"

#include <Application.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kit::test {

class AppThread {
public:
    // Starts app->Run().
    explicit AppThread(BApplication* app);
    // An application still running is told to quit and joined; one that does
    // not end within the bound stops the test program with a message.
    ~AppThread();
    AppThread(const AppThread&) = delete;
    AppThread& operator=(const AppThread&) = delete;

    // True once Run() has returned (within `timeout`); the thread is joined.
    bool Join(Timeout timeout = kWait);
    bool HasReturned();

private:
    BApplication* fApp;
    std::mutex fLock;
    std::condition_variable fCondition;
    bool fReturned = false;
    std::thread fThread;
};

}  // namespace kit::test

#endif
