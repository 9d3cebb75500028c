// A display listener that keeps every input event it is given, for a test to
// wait on one by one.
#ifndef E2E_RECORDING_LISTENER_H
#define E2E_RECORDING_LISTENER_H

#include "server/Display.h"

#include "Deadline.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace e2e {

class RecordingListener : public kit::DisplayListener {
public:
    void DisplayInput(const kit::InputEvent& event) override;

    // The next event of `type` after those already taken, skipping others;
    // nothing when none came in time.
    std::optional<kit::InputEvent> WaitFor(kit::InputEvent::Type type, milliseconds timeout);
    // Takes every event received so far.
    void Skip();

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    std::vector<kit::InputEvent> fEvents;
    size_t fNext = 0;
};

}  // namespace e2e

#endif
