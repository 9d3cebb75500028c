/*
 * Builds a BMessage from an InputEvent and posts it to the window's port. MessageFor keeps no
 * state between events and leaves what at 0 when there is nothing to send; DisplayInput tests that
 * before it posts. An event type without a case here is dropped the same way.
 */
#include "interface/WindowInput.h"

#include <AppDefs.h>
#include <Message.h>

#include "app/MessagePort.h"

#include <chrono>

namespace kit {

WindowInput::WindowInput(std::shared_ptr<MessagePort> port) : fPort(std::move(port)) {}

void WindowInput::DisplayInput(const InputEvent& event) {
    BMessage message = MessageFor(event);
    if (message.what != 0)
        fPort->PostMessage(message, nullptr, false);
}

BMessage WindowInput::MessageFor(const InputEvent& event) {
    BMessage message;
    // steady_clock does not step back when the system's time is set, so differences between two
    // "when" values hold, but the value is no time of day. It is read at conversion, not taken
    // from the event.
    int64 when = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count();
    switch (event.type) {
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp:
        case InputEvent::Type::MouseMoved:
            message.what = event.type == InputEvent::Type::MouseDown ? B_MOUSE_DOWN
                           : event.type == InputEvent::Type::MouseUp ? B_MOUSE_UP
                                                                     : B_MOUSE_MOVED;
            message.AddInt64("when", when);
            message.AddPoint("where", BPoint(event.x, event.y));
            message.AddInt32("buttons", (int32)event.buttons);
            message.AddInt32("modifiers", (int32)event.modifiers);
            if (event.type == InputEvent::Type::MouseDown)
                message.AddInt32("clicks", event.clicks);
            break;
        case InputEvent::Type::Wheel:
            message.what = B_MOUSE_WHEEL_CHANGED;
            message.AddInt64("when", when);
            message.AddPoint("where", BPoint(event.x, event.y));
            // Only the vertical delta comes from the event; the horizontal field is added all the
            // same, so a reader finds both.
            message.AddFloat("be:wheel_delta_x", 0);
            message.AddFloat("be:wheel_delta_y", event.wheelY);
            message.AddInt32("modifiers", (int32)event.modifiers);
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            // Leaving here keeps what at 0, so a key without bytes is not posted.
            if (event.bytes.empty())
                break;
            message.what = event.type == InputEvent::Type::KeyDown ? B_KEY_DOWN : B_KEY_UP;
            message.AddInt64("when", when);
            message.AddString("bytes", event.bytes);
            // The uint8 step keeps a byte above 127 positive where char is signed: 0xC3 gives 195,
            // not -61.
            message.AddInt32("raw_char", (uint8)event.bytes[0]);
            message.AddInt32("modifiers", (int32)event.modifiers);
            break;
        case InputEvent::Type::CloseRequested:
            message.what = B_QUIT_REQUESTED;
            break;
        case InputEvent::Type::Activated:
        case InputEvent::Type::Deactivated:
            message.what = B_WINDOW_ACTIVATED;
            message.AddInt64("when", when);
            message.AddBool("active", event.type == InputEvent::Type::Activated);
            break;
    }
    return message;
}

}  // namespace kit
