// An invoker: an object that sends a message of its own to a target.
//
// The invoker owns its message: SetMessage() deletes the one it replaces, and
// the destructor deletes the last. Invoke() posts a copy of the message to the
// target handler in its looper (or to the looper's preferred handler when only
// a looper is given) and returns at once; the target's own thread handles it.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <Message.h>
#include <Messenger.h>
#include <SupportDefs.h>

class BHandler;
class BLooper;

class BInvoker {
public:
    BInvoker();
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    virtual ~BInvoker();

    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    // Takes ownership of `message` (null: no message).
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const;
    // The message's `what`, or 0 without a message.
    uint32 Command() const;

    // A handler that belongs to a looper (and `looper` null or that looper),
    // or a looper alone. B_BAD_HANDLER when the handler is in no looper or in
    // another one; both null clears the target.
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    BHandler* Target(BLooper** looper = nullptr) const;
    BMessenger Messenger() const;

    // Posts a copy of `message`, or of the invoker's own message when null.
    // B_BAD_VALUE without a message, B_BAD_PORT_ID without a target or once
    // the target's looper has quit.
    virtual status_t Invoke(BMessage* message = nullptr);

private:
    BMessage* fMessage;
    BMessenger fMessenger;
};

#endif
