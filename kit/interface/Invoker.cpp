/*
 * Holds a message, which it owns and deletes, and a messenger for its target, and Invoke sends the
 * one through the other.
 */
#include <Invoker.h>

#include <Handler.h>
#include <Looper.h>
#include <Message.h>

BInvoker::BInvoker() : fMessage(nullptr) {}

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message) {
    SetTarget(handler, looper);
}

BInvoker::~BInvoker() {
    delete fMessage;
}

status_t BInvoker::SetMessage(BMessage* message) {
    // Setting the message already held must not delete it.
    if (message != fMessage) {
        delete fMessage;
        fMessage = message;
    }
    return B_OK;
}

BMessage* BInvoker::Message() const {
    return fMessage;
}

uint32 BInvoker::Command() const {
    return fMessage != nullptr ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper) {
    if (handler == nullptr && looper == nullptr) {
        fMessenger = BMessenger();
        return B_OK;
    }
    status_t status;
    BMessenger messenger(handler, looper, &status);
    // A target that cannot be reached leaves the earlier one in place, and the caller gets the
    // error.
    if (status == B_OK)
        fMessenger = messenger;
    return status;
}

BHandler* BInvoker::Target(BLooper** looper) const {
    return fMessenger.Target(looper);
}

BMessenger BInvoker::Messenger() const {
    return fMessenger;
}

status_t BInvoker::Invoke(BMessage* message) {
    // A message passed in is sent instead of the held one and does not replace it.
    if (message == nullptr)
        message = fMessage;
    if (message == nullptr)
        return B_BAD_VALUE;
    return fMessenger.SendMessage(message);
}
