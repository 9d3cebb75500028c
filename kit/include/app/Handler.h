// A handler: an object that messages can be sent to. A looper dispatches each
// message to its target handler's MessageReceived().
//
// A message that a handler does not handle goes to the base MessageReceived(),
// which passes it to the next handler (for a view its parent, then its window)
// and otherwise drops it.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <SupportDefs.h>

#include <string>

class BLooper;
class BMessage;

class BHandler {
public:
    explicit BHandler(const char* name = nullptr);
    virtual ~BHandler();

    virtual void MessageReceived(BMessage* message);

    // The looper the handler belongs to, or null.
    BLooper* Looper() const;

    void SetName(const char* name);
    const char* Name() const;

    virtual void SetNextHandler(BHandler* handler);
    BHandler* NextHandler() const;

    // Lock and unlock the handler's looper.

private:
    friend class BLooper;

    std::string fName;
    bool fHasName;
    BLooper* fLooper;
    BHandler* fNextHandler;
};

#endif
