// Waiting, with a bound, for work handed to another thread: done, dropped
// unrun (its looper quit first), or not yet at the timeout.
#ifndef KIT_TEST_COMPLETION_H
#define KIT_TEST_COMPLETION_H

#include "Timeouts.h"

#include <functional>
#include <memory>

namespace kit::test {

class Completion {
public:
    enum class Result { Done, Dropped, TimedOut };

    Completion();

    // A function that marks the completion done. Hand it (or copies of it)
    // to the other thread; once every copy is gone uncalled, the completion
    // ends as Dropped. Call once per completion.
    std::function<void()> Notifier();
    Result Wait(Timeout timeout = kWait);

private:
    struct State;
    std::shared_ptr<State> fState;
};

}  // namespace kit::test

#endif
