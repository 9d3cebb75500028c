// A looper's queue, as BLooper::MessageQueue() gives it: what waits there to
// be dispatched, in the order it came. Any thread may ask; the answer may be
// out of date by the time it is read, unless the looper's own thread asks.
#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H

#include <SupportDefs.h>

namespace kit {
class MessagePort;
}  // namespace kit

class BMessageQueue {
public:
    // How many wait, and whether none does.
    int32 CountMessages() const;
    bool IsEmpty() const;

private:
    friend class BLooper;
    explicit BMessageQueue(kit::MessagePort* port) : fPort(port) {}

    kit::MessagePort* fPort;
};

#endif
