// A thread-safe list of what happened, for hooks that run on a looper's
// thread to report to the test, which waits (bounded) for entries.
#ifndef KIT_TEST_EVENT_LOG_H
#define KIT_TEST_EVENT_LOG_H

#include "Timeouts.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace kit::test {

class EventLog {
public:
    void Add(const std::string& entry);
    std::vector<std::string> Entries() const;
    // Waits until there are at least `count` entries; false at the timeout.
    bool WaitForCount(size_t count, Timeout timeout = kWait) const;
    // Waits until `entry` has been added; false at the timeout.
    bool WaitFor(const std::string& entry, Timeout timeout = kWait) const;
    void Clear();

private:
    mutable std::mutex fLock;
    mutable std::condition_variable fCondition;
    std::vector<std::string> fEntries;
};

}  // namespace kit::test

#endif
