// Running test code on a looper's own thread: the natural way for a test to
// read or change view state safely, and to know that everything posted to the
// looper before has been handled.
#ifndef KIT_TEST_LOOPER_CALL_H
#define KIT_TEST_LOOPER_CALL_H

#include "Timeouts.h"

#include <Looper.h>

#include <functional>
#include <optional>

namespace kit::test {

// Queues `task` to run on the looper's thread after what is queued there,
// through the looper's port; B_BAD_PORT_ID once the looper has quit.
status_t Post(BLooper* looper, std::function<void()> task);

// Runs `function` on the looper's thread after what is queued there, and
// waits for it. False when the looper has quit or quits first. A looper that
// does not run (yet) is locked and the function runs on the calling thread.
// When the looper does not get to the function within `timeout`, the test
// program stops with a message: the function could still run later and
// reach into a frame that is gone.
bool RunOn(BLooper* looper, const std::function<void()>& function, Timeout timeout = kWait);

// Same, returning what `function` returns (nothing when it did not run).
template <typename T>
std::optional<T> Read(BLooper* looper, const std::function<T()>& function,
                      Timeout timeout = kWait) {
    std::optional<T> result;
    if (!RunOn(
            looper, [&] { result = function(); }, timeout))
        return std::nullopt;
    return result;
}

}  // namespace kit::test

#endif
