/*
 * Events are appended under a lock, and a cursor that moves only forward hands them to the waiting
 * test in the order they came.
 */
#include "RecordingListener.h"

namespace e2e {

void RecordingListener::DisplayInput(const kit::InputEvent& event) {
    std::lock_guard<std::mutex> lock(fLock);
    fEvents.push_back(event);
    fChanged.notify_all();
}

std::optional<kit::InputEvent> RecordingListener::WaitFor(kit::InputEvent::Type type,
                                                          milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(fLock);
    for (;;) {
        while (fNext < fEvents.size()) {
            const kit::InputEvent& event = fEvents[fNext++];
            if (event.type == type)
                return event;
        }
        // A timeout gives up only when nothing is unread, so an event that came right at the
        // deadline is still looked at.
        if (fChanged.wait_until(lock, end) == std::cv_status::timeout && fNext == fEvents.size())
            return std::nullopt;
    }
}

void RecordingListener::Skip() {
    std::lock_guard<std::mutex> lock(fLock);
    fNext = fEvents.size();
}

}  // namespace e2e
