/*
 * Reports on the looper's port, counting every queued entry, tasks included.
 */
#include <MessageQueue.h>

#include "app/MessagePort.h"

int32 BMessageQueue::CountMessages() const {
    return fPort->Count();
}

bool BMessageQueue::IsEmpty() const {
    return CountMessages() == 0;
}
