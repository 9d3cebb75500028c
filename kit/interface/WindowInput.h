// Turns a display window's input into messages to its BWindow.
//
// Called on the display's thread (or the thread injecting test input): it
// only posts to the window's queue. Positions stay in window coordinates; the
// window's thread converts them for the view that gets the message.
#ifndef KIT_INTERFACE_WINDOW_INPUT_H
#define KIT_INTERFACE_WINDOW_INPUT_H

#include "server/Display.h"

#include <memory>

class BMessage;

namespace kit {

class MessagePort;

class WindowInput : public DisplayListener {
public:
    explicit WindowInput(std::shared_ptr<MessagePort> port);

    void DisplayInput(const InputEvent& event) override;

    // The message for `event` (what is 0 for input the kit ignores).
    static BMessage MessageFor(const InputEvent& event);

private:
    std::shared_ptr<MessagePort> fPort;
};

}  // namespace kit

#endif
