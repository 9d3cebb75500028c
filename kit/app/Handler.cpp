#include <Handler.h>

#include <Looper.h>
#include <Message.h>

BHandler::BHandler(const char* name)
    : fName(name != nullptr ? name : ""),
      fHasName(name != nullptr),
      fLooper(nullptr),
      fNextHandler(nullptr) {}

BHandler::~BHandler() {
    // A looper is its own fLooper and must not remove itself; ~BLooper() has cleared the pointer
    // by the time this runs.
    if (fLooper != nullptr && fLooper != this)
        fLooper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage* message) {
    if (fNextHandler != nullptr && fNextHandler != this)
        fNextHandler->MessageReceived(message);
}

BLooper* BHandler::Looper() const {
    return fLooper;
}

void BHandler::SetName(const char* name) {
    fName = name != nullptr ? name : "";
    fHasName = name != nullptr;
}

const char* BHandler::Name() const {
    return fHasName ? fName.c_str() : nullptr;
}

void BHandler::SetNextHandler(BHandler* handler) {
    fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const {
    return fNextHandler;
}
