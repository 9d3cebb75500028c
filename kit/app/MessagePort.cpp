/*
 * Passes entries from posting threads to the one thread that pops them. The posting helpers build
 * an entry and hand it to Post(), which refuses it on a closed port, drops the queued entries it
 * stands for, appends it and wakes the popping thread. Pop() takes from the front, so entries
 * leave in the order they were appended. The entries and the open flag change under one mutex, so
 * a post either gets in before Close() empties the queue or fails.
 */
#include "app/MessagePort.h"

#include <algorithm>

namespace kit {

namespace {

// Whether `queued` is a message of the same kind as `entry`.
bool SameKind(const PortEntry& queued, const PortEntry& entry) {
    return queued.kind == PortEntry::Kind::Message && entry.kind == PortEntry::Kind::Message &&
           queued.message->what == entry.message->what && queued.handler == entry.handler &&
           queued.preferred == entry.preferred;
}

}  // namespace

MessagePort::MessagePort(BLooper* looper) : fLooper(looper) {}

status_t MessagePort::Post(PortEntry entry) {
    // Notified under the lock: once the looper has the entry, it may quit and
    // release the port.
    std::lock_guard<std::mutex> lock(fLock);
    if (!fOpen)
        return B_BAD_PORT_ID;
    if (entry.coalescing == Coalescing::Latest) {
        fEntries.erase(
            std::remove_if(fEntries.begin(), fEntries.end(),
                           [&](const PortEntry& queued) { return SameKind(queued, entry); }),
            fEntries.end());
    } else if (entry.coalescing == Coalescing::Adjacent) {
        // Searches from the newest entry back, passing over Latest entries. With a motion and then
        // an activation queued, a new motion removes the old one and goes behind the activation;
        // with a click after the old motion, the search stops at the click and both motions stay.
        for (auto queued = fEntries.rbegin(); queued != fEntries.rend(); ++queued) {
            if (SameKind(*queued, entry)) {
                // The base of a reverse iterator lies one past its element, so the next one's base
                // is the element itself.
                fEntries.erase(std::next(queued).base());
                break;
            }
            if (queued->coalescing != Coalescing::Latest)
                break;
        }
    }
    fEntries.push_back(std::move(entry));
    fCondition.notify_one();
    return B_OK;
}

status_t MessagePort::PostMessage(const BMessage& message, BHandler* handler, bool preferred,
                                  Coalescing coalescing) {
    PortEntry entry;
    entry.kind = PortEntry::Kind::Message;
    entry.message = std::make_unique<BMessage>(message);
    entry.handler = handler;
    entry.preferred = preferred;
    entry.coalescing = coalescing;
    return Post(std::move(entry));
}

status_t MessagePort::PostTask(std::function<void()> task) {
    PortEntry entry;
    entry.kind = PortEntry::Kind::Task;
    entry.task = std::move(task);
    return Post(std::move(entry));
}

status_t MessagePort::PostQuit() {
    PortEntry entry;
    entry.kind = PortEntry::Kind::Quit;
    return Post(std::move(entry));
}

status_t MessagePort::Wake() {
    return Post(PortEntry());
}

bool MessagePort::Pop(PortEntry* entry, bool wait) {
    std::unique_lock<std::mutex> lock(fLock);
    if (wait)
        fCondition.wait(lock, [this] { return !fEntries.empty() || !fOpen; });
    // After a wait, an empty queue means that the port was closed.
    if (fEntries.empty())
        return false;
    *entry = std::move(fEntries.front());
    fEntries.pop_front();
    return true;
}

void MessagePort::Close() {
    std::deque<PortEntry> dropped;
    {
        std::lock_guard<std::mutex> lock(fLock);
        fOpen = false;
        fLooper = nullptr;
        dropped.swap(fEntries);
    }
    fCondition.notify_all();
    // `dropped` goes here, outside the lock: a dropped task may tell a waiter.
}

int32 MessagePort::Count() const {
    std::lock_guard<std::mutex> lock(fLock);
    return static_cast<int32>(fEntries.size());
}

bool MessagePort::IsOpen() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fOpen;
}

BLooper* MessagePort::Looper() const {
    std::lock_guard<std::mutex> lock(fLock);
    return fLooper;
}

}  // namespace kit
