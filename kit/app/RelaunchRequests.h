// Requests from later launches to bring the application to the front,
// between the launch guard's thread, which asks for each and waits, and the
// application's thread, which takes them as it dispatches B_SILENT_RELAUNCH.
//
// A request counts as taken only once the application's thread has
// dispatched a relaunch since the request came: one that is merely queued may
// never be, as when the loop ends first. So a later launch is told to end only
// when the windows were asked to come forward.
#ifndef KIT_APP_RELAUNCH_REQUESTS_H
#define KIT_APP_RELAUNCH_REQUESTS_H

#include <SupportDefs.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kit {

class RelaunchRequests {
public:
    // On the guard's thread: `post` queues a relaunch for the application's
    // thread. True once one was dispatched since the call began, within
    // `timeout`; false when posting fails, the time runs out or the requests
    // are closed meanwhile.
    bool Ask(const std::function<status_t()>& post, std::chrono::milliseconds timeout);

    // On the application's thread, once it has dispatched a relaunch.
    void Taken();

    // Once the application's loop has ended: a request that waits, and every
    // later one, is refused.
    void Close();

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    uint64_t fTaken = 0;
    bool fClosed = false;
};

}  // namespace kit

#endif
