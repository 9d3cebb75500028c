/*
 * Reports whether handed-over work ran, through state shared by the waiter and the notifier. The
 * end of the notifier's last copy, not the call itself, releases Wait().
 */
#include "Completion.h"

#include <condition_variable>
#include <mutex>

namespace kit::test {

struct Completion::State {
    std::mutex lock;
    std::condition_variable condition;
    bool over = false;
    bool done = false;
};

namespace {

// Goes with the notifier's copies: tells the state when the last one goes.
struct Signal {
    std::function<void(bool)> finish;
    bool called = false;

    ~Signal() { finish(called); }
};

}  // namespace

Completion::Completion() : fState(std::make_shared<State>()) {}

std::function<void()> Completion::Notifier() {
    // Shared, because copying a std::function copies its lambda: a Signal held by value would
    // report at the end of each copy.
    auto signal = std::make_shared<Signal>();
    std::shared_ptr<State> state = fState;
    signal->finish = [state](bool called) {
        std::lock_guard<std::mutex> lock(state->lock);
        state->done = called;
        state->over = true;
        state->condition.notify_all();
    };
    // Only records the call: while a copy of this function is still held, Wait() can end only as
    // TimedOut.
    return [signal] { signal->called = true; };
}

Completion::Result Completion::Wait(Timeout timeout) {
    std::unique_lock<std::mutex> lock(fState->lock);
    if (!fState->condition.wait_for(lock, timeout, [this] { return fState->over; }))
        return Result::TimedOut;
    return fState->done ? Result::Done : Result::Dropped;
}

}  // namespace kit::test
