/*
 * Addresses a handler or a looper through the looper's port. The port is shared, so a messenger
 * can outlive the looper: sends then fail with the port's error instead of reaching a dead object.
 * Without a handler, messages go to the looper's preferred one.
 */
#include <Messenger.h>

#include <Looper.h>
#include <Message.h>

#include "app/LooperAccess.h"
#include "app/MessagePort.h"

BMessenger::BMessenger() : fHandler(nullptr) {}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : fHandler(nullptr) {
    status_t status = B_OK;
    if (handler != nullptr) {
        const BLooper* owner = handler->Looper();
        // Refuses a handler that belongs to no looper, or to another than the one named. The
        // messenger then has no port and is invalid.
        if (owner == nullptr || (looper != nullptr && looper != owner)) {
            status = B_BAD_HANDLER;
        } else {
            fPort = kit::LooperAccess::Port(owner);
            fHandler = const_cast<BHandler*>(handler);
        }
    } else if (looper != nullptr) {
        fPort = kit::LooperAccess::Port(looper);
    } else {
        status = B_BAD_VALUE;
    }
    if (result != nullptr)
        *result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;

BMessenger& BMessenger::operator=(const BMessenger& other) = default;

BMessenger::~BMessenger() = default;

bool BMessenger::IsValid() const {
    return fPort && fPort->IsOpen();
}

BHandler* BMessenger::Target(BLooper** looper) const {
    // Null when there is no port or the port has been closed.
    if (looper != nullptr)
        *looper = fPort ? fPort->Looper() : nullptr;
    return fHandler;
}

status_t BMessenger::SendMessage(uint32 what, BHandler* replyTo) const {
    BMessage message(what);
    return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler*) const {
    if (message == nullptr)
        return B_BAD_VALUE;
    if (!fPort)
        return B_BAD_PORT_ID;
    // The port queues its own copy, so the caller keeps ownership of `message` and may reuse it at
    // once.
    return fPort->PostMessage(*message, fHandler, fHandler == nullptr);
}

bool BMessenger::operator==(const BMessenger& other) const {
    return fPort == other.fPort && fHandler == other.fHandler;
}
