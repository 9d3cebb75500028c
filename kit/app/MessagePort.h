// The queue of a looper: a mutex, a condition variable and a list of entries.
//
// Any thread may post; only the looper's thread pops. The port outlives its
// looper (messengers and the application keep it): once the looper has quit
// the port is closed, posts fail with B_BAD_PORT_ID and queued entries are
// dropped.
#ifndef KIT_APP_MESSAGE_PORT_H
#define KIT_APP_MESSAGE_PORT_H

#include <Message.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class BHandler;
class BLooper;

namespace kit {

// How a message stands for others of its kind (its `what`, for the same
// handler) that are still queued, so that a flood of them cannot fill the
// queue while its looper is busy, in an alert's Go() say.
enum class Coalescing {
    None,
    // Those queued are dropped; this one goes last. For news of a state,
    // where only the latest counts (activation), and for requests that
    // once is enough (come to the front, close).
    Latest,
    // The last one queued is dropped when nothing but such news came after
    // it: a motion after a motion, never across a click or a key.
    Adjacent,
};

struct PortEntry {
    enum class Kind {
        Message,  // dispatch `message` to `handler`
        Task,     // run `task` on the looper's thread
        Quit,     // end the loop without asking
        Wake,     // nothing: the looper has idle work (a window has something to paint)
    };
    Kind kind = Kind::Wake;
    std::unique_ptr<BMessage> message;
    BHandler* handler = nullptr;  // null: the looper itself
    bool preferred = false;       // dispatch to the looper's preferred handler
    std::function<void()> task;
    Coalescing coalescing = Coalescing::None;
};

class MessagePort {
public:
    explicit MessagePort(BLooper* looper);

    // The entry's `coalescing` says what it stands for.
    status_t Post(PortEntry entry);
    status_t PostMessage(const BMessage& message, BHandler* handler, bool preferred,
                         Coalescing coalescing = Coalescing::None);
    status_t PostTask(std::function<void()> task);
    status_t PostQuit();
    status_t Wake();

    // Takes the oldest entry; with `wait`, sleeps until there is one or the
    // port closes. Returns false when nothing was taken.
    bool Pop(PortEntry* entry, bool wait);

    // How many entries are queued.
    int32 Count() const;

    // Drops the queued entries; later posts fail.
    void Close();
    bool IsOpen() const;
    // The looper, or null once the port is closed.
    BLooper* Looper() const;

private:
    mutable std::mutex fLock;
    std::condition_variable fCondition;
    std::deque<PortEntry> fEntries;
    BLooper* fLooper;
    bool fOpen = true;
};

}  // namespace kit

#endif
