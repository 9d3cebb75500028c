// What the accessibility layer tells the bridge, written down as lines a test
// can wait for ("focused 12", "gone 7", ...), from whichever thread reports.
#ifndef KIT_TEST_RECORDING_EVENTS_H
#define KIT_TEST_RECORDING_EVENTS_H

#include "EventLog.h"

#include "accessibility/AccessibleTree.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kit::test {

inline const char* const kWindowsChangedEntry = "windows";

inline std::string GoneEntry(AccessibleId id) {
    return "gone " + std::to_string(id);
}
inline std::string ActivatedEntry(AccessibleId window, bool active) {
    return "activated " + std::to_string(window) + (active ? " on" : " off");
}
inline std::string FocusedEntry(AccessibleId id) {
    return "focused " + std::to_string(id);
}
inline std::string SelectionEntry(AccessibleId id) {
    return "selection " + std::to_string(id);
}

class RecordingEvents final : public AccessibleEvents {
public:
    void WindowsChanged() override { log.Add(kWindowsChangedEntry); }
    void Gone(AccessibleId id) override { log.Add(GoneEntry(id)); }
    void WindowActivated(AccessibleId window, bool active) override {
        log.Add(ActivatedEntry(window, active));
    }
    void Focused(AccessibleId id) override { log.Add(FocusedEntry(id)); }
    void SelectionChanged(AccessibleId id) override { log.Add(SelectionEntry(id)); }

    // A key listener, when `wantsKeys`: keeps every key offered, and takes
    // those that `takes` says.
    bool WantsKeys() override { return wantsKeys.load(); }
    bool Key(const AccessibleKey& key) override {
        std::lock_guard<std::mutex> lock(keyLock);
        keys.push_back(key);
        return takes && takes(key);
    }
    std::vector<AccessibleKey> Keys() {
        std::lock_guard<std::mutex> lock(keyLock);
        return keys;
    }

    EventLog log;
    std::atomic<bool> wantsKeys{false};
    std::function<bool(const AccessibleKey&)> takes;  // set before keys are offered
    std::mutex keyLock;
    std::vector<AccessibleKey> keys;
};

}  // namespace kit::test

#endif
