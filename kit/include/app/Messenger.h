// A messenger: a lasting address of a handler in a looper, safe to keep and
// to use from any thread after the looper has gone (sends then fail).
#ifndef _MESSENGER_H
#define _MESSENGER_H

#include <SupportDefs.h>

#include <memory>

class BHandler;
class BLooper;
class BMessage;

namespace kit {
class MessagePort;
}

class BMessenger {
public:
    BMessenger();
    // Targets `handler` in its looper, or the preferred handler of `looper`
    // when handler is null. `result` gets B_OK, B_BAD_HANDLER or B_BAD_VALUE.
    BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
               status_t* result = nullptr);
    BMessenger(const BMessenger& other);
    BMessenger& operator=(const BMessenger& other);
    ~BMessenger();

    // True while the target's looper runs or can still be posted to.
    bool IsValid() const;
    // The target handler (null for the preferred one); `looper` gets its
    // looper, or null once the looper has gone.
    BHandler* Target(BLooper** looper) const;
    bool IsTargetLocal() const { return true; }

    status_t SendMessage(uint32 what, BHandler* replyTo = nullptr) const;
    status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr) const;

    bool operator==(const BMessenger& other) const;
    bool operator!=(const BMessenger& other) const { return !(*this == other); }

private:
    std::shared_ptr<kit::MessagePort> fPort;
    BHandler* fHandler;
};

#endif
