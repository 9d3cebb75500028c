/*
 * Gathers entries from several threads under one lock; each addition wakes the waiters, which
 * check the whole log again.
 */
#include "EventLog.h"

#include <algorithm>

namespace kit::test {

void EventLog::Add(const std::string& entry) {
    std::lock_guard<std::mutex> lock(fLock);
    fEntries.push_back(entry);
    // Wakes all, as waiters may be waiting for different entries or counts.
    fCondition.notify_all();
}

std::vector<std::string> EventLog::Entries() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fEntries;
}

bool EventLog::WaitForCount(size_t count, Timeout timeout) const {
    std::unique_lock<std::mutex> lock(fLock);
    return fCondition.wait_for(lock, timeout, [&] { return fEntries.size() >= count; });
}

bool EventLog::WaitFor(const std::string& entry, Timeout timeout) const {
    std::unique_lock<std::mutex> lock(fLock);
    // An entry logged before the call also matches, so Clear() first when waiting for a repeat.
    return fCondition.wait_for(lock, timeout, [&] {
        return std::find(fEntries.begin(), fEntries.end(), entry) != fEntries.end();
    });
}

void EventLog::Clear() {
    std::lock_guard<std::mutex> lock(fLock);
    fEntries.clear();
}

}  // namespace kit::test
