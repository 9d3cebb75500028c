/*
 * Turns display events into the platform's messages and posts them to a port. DisplayInput first
 * drops input that a modal window blocks, then notes a new scale, lets MessageFor build the
 * message, and chooses how the port may merge it with others. The scale and the activation count
 * live on between events: the first converts later pointer positions, the second lets merged
 * activation messages still tell how often the state changed.
 */
#include "interface/DisplayEventPoster.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>

#include "app/MessagePort.h"
#include "interface/AccessibilityHooks.h"
#include "interface/AppModality.h"
#include "server/KeyCodes.h"
#include "support/Clock.h"

#include <cmath>

// The display reports keys, modifiers and buttons with the platform's values,
// so they pass into the messages unchanged.
static_assert((uint32)B_SHIFT_KEY == kit::kShiftKey && (uint32)B_COMMAND_KEY == kit::kCommandKey &&
              (uint32)B_CONTROL_KEY == kit::kControlKey && (uint32)B_OPTION_KEY == kit::kOptionKey);
static_assert((uint32)B_PRIMARY_MOUSE_BUTTON == kit::kPrimaryButton &&
              (uint32)B_SECONDARY_MOUSE_BUTTON == kit::kSecondaryButton);
static_assert((char)B_TAB == kit::kTabKey && (char)B_UP_ARROW == kit::kUpArrowKey);

namespace kit {

DisplayEventPoster::DisplayEventPoster(std::shared_ptr<MessagePort> port, bool modal)
    : fPort(std::move(port)), fModal(modal) {}

void DisplayEventPoster::DisplayInput(const InputEvent& event) {
    // Activation and a new scale are news, not requests, and a window that
    // another client destroyed is gone whatever is modal (its close then
    // acts once the modal window's Go() lets its thread go): they always
    // pass.
    const bool news =
        event.type == InputEvent::Type::Activated || event.type == InputEvent::Type::Deactivated ||
        event.type == InputEvent::Type::Destroyed || event.type == InputEvent::Type::ScaleChanged;
    // A modal window's own poster is exempt, otherwise the window that blocks the others could not
    // be answered either. A close request is not news and is dropped here for a blocked window,
    // unlike Destroyed.
    if (!news && !fModal && ModalWindowUp())
        return;
    // Stored before the message is built, so later pointer events are converted with it. Scale
    // changes pass the modal test above, which keeps this value current even while input is being
    // dropped.
    if (event.type == InputEvent::Type::ScaleChanged)
        fScale = event.scale;
    BMessage message = MessageFor(event, fScale);
    // MessageFor leaves "what" at 0 when the event has nothing to tell the window, such as a key
    // without bytes while nobody listens to keys.
    if (message.what == 0)
        return;
    if (message.what == B_WINDOW_ACTIVATED) {
        // Counts real changes, so a repeated Activated leaves the number alone. With the window
        // inactive and the count at 4, an activation and a deactivation post 5 and 6; if they
        // merge, the message left says inactive with 6, and a reader that last saw 4 knows that
        // two changes happened.
        const bool active = event.type == InputEvent::Type::Activated;
        if (active != fActive)
            fActivationChanges++;
        fActive = active;
        message.AddInt32("kit:activation_changes", fActivationChanges);
    }
    // Only the latest activation (with how many changes it stands for) and
    // scale count, and one close is enough; motions in a row are one motion
    // to where the pointer is.
    Coalescing coalescing = Coalescing::None;
    // Destroyed is tested by event type because it shares B_QUIT_REQUESTED with CloseRequested,
    // which is posted without merging. Keys, buttons and wheel steps also keep None, since each
    // one counts.
    if (message.what == B_WINDOW_ACTIVATED || message.what == kScaleChangedMessage ||
        event.type == InputEvent::Type::Destroyed)
        coalescing = Coalescing::Latest;
    else if (message.what == B_MOUSE_MOVED)
        coalescing = Coalescing::Adjacent;
    fPort->PostMessage(message, nullptr, false, coalescing);
}

// Builds the message for one event, using `scale` to bring pointer positions into the program's
// units. Rounding goes down, not towards zero: at scale 2, x = 5 gives 2, and x = -1 gives -1
// where truncation would give 0, a pixel on the wrong side of the edge.
BMessage DisplayEventPoster::MessageFor(const InputEvent& event, float scale) {
    BMessage message;
    // The platform pixel that holds the device pixel.
    const BPoint where = scale == 1
                             ? BPoint(event.x, event.y)
                             : BPoint(std::floor(event.x / scale), std::floor(event.y / scale));
    // The time at which the message is built, from the same clock that BControl::Invoke uses for
    // its "when".
    const bigtime_t when = MonotonicMicroseconds();
    switch (event.type) {
        case InputEvent::Type::MouseDown:
        case InputEvent::Type::MouseUp:
        case InputEvent::Type::MouseMoved:
            message.what = event.type == InputEvent::Type::MouseDown ? B_MOUSE_DOWN
                           : event.type == InputEvent::Type::MouseUp ? B_MOUSE_UP
                                                                     : B_MOUSE_MOVED;
            message.AddInt64("when", when);
            message.AddPoint("where", where);
            message.AddInt32("buttons", (int32)event.buttons);
            message.AddInt32("modifiers", (int32)event.modifiers);
            if (event.type == InputEvent::Type::MouseDown)
                message.AddInt32("clicks", event.clicks);
            break;
        case InputEvent::Type::Wheel:
            message.what = B_MOUSE_WHEEL_CHANGED;
            message.AddInt64("when", when);
            message.AddPoint("where", where);
            message.AddFloat("be:wheel_delta_x", 0);
            message.AddFloat("be:wheel_delta_y", event.wheelY);
            message.AddInt32("modifiers", (int32)event.modifiers);
            break;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp: {
            const bool down = event.type == InputEvent::Type::KeyDown;
            AccessibilityHooks* hooks = GetAccessibilityHooks();
            // Asked once for each key, so that whether an unmapped key is reported and whether the
            // extra fields are added rest on the same answer. The hooks are null in a program
            // without the accessibility layer.
            const bool listened = hooks != nullptr && hooks->WantsKeys();
            // A key without bytes matters only to assistive technology.
            if (event.bytes.empty() && !listened)
                break;
            message.AddInt64("when", when);
            message.AddInt32("modifiers", (int32)event.modifiers);
            if (event.bytes.empty()) {
                message.what = down ? B_UNMAPPED_KEY_DOWN : B_UNMAPPED_KEY_UP;
            } else {
                message.what = down ? B_KEY_DOWN : B_KEY_UP;
                message.AddString("bytes", event.bytes);
                // Going through uint8 keeps bytes above 127 positive: a first byte of 0xC3 gives
                // 195, not -61 where char is signed.
                message.AddInt32("raw_char", (uint8)event.bytes[0]);
            }
            // These fields describe the key itself, so a listener can identify one that produced
            // no bytes.
            if (listened) {
                message.AddInt32("key", (int32)event.keyCode);
                message.AddInt32("kit:keysym", (int32)event.keySymbol);
                message.AddInt32("kit:key_state", (int32)event.keyState);
                message.AddInt32("kit:key_time", (int32)event.keyTime);
            }
            break;
        }
        case InputEvent::Type::CloseRequested:
        case InputEvent::Type::Destroyed:
            message.what = B_QUIT_REQUESTED;
            break;
        case InputEvent::Type::Activated:
        case InputEvent::Type::Deactivated:
            message.what = B_WINDOW_ACTIVATED;
            message.AddInt64("when", when);
            message.AddBool("active", event.type == InputEvent::Type::Activated);
            break;
        case InputEvent::Type::ScaleChanged:
            message.what = kScaleChangedMessage;
            message.AddFloat("scale", event.scale);
            break;
    }
    return message;
}

}  // namespace kit
