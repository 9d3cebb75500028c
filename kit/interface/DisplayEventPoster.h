// Turns a display window's events into messages and posts them to its
// BWindow's queue.
//
// Called on the display's thread (or the thread injecting test input), one
// event at a time: it only posts. While a modal window of the application is up, the user's input
// to the application's other windows is dropped here, not queued (see
// AppModality.h). Positions stay in window coordinates; on the window's thread,
// InputRouter picks the view for each message and converts them for it.
#ifndef KIT_INTERFACE_DISPLAY_EVENT_POSTER_H
#define KIT_INTERFACE_DISPLAY_EVENT_POSTER_H

#include "server/Display.h"

#include <atomic>
#include <memory>

class BMessage;

namespace kit {

class MessagePort;

// What a window is posted when the display would have it drawn at another
// scale: "scale", a float.
constexpr uint32 kScaleChangedMessage = 'kscl';

class DisplayEventPoster : public DisplayListener {
public:
    // `modal`: the poster of a modal window, whose input always passes.
    DisplayEventPoster(std::shared_ptr<MessagePort> port, bool modal);

    void DisplayInput(const InputEvent& event) override;

    // Device pixels per platform pixel: input positions are divided by it.
    // Set before the display window exists; later the display's
    // ScaleChanged sets it, as the input after it comes at the new scale.
    void SetScale(float scale) { fScale = scale; }

    // The message for `event` (what is 0 for input the kit ignores), its
    // position divided by `scale`.
    static BMessage MessageFor(const InputEvent& event, float scale = 1);

private:
    std::shared_ptr<MessagePort> fPort;
    bool fModal;
    std::atomic<float> fScale{1};
    // How often the window's activation changed, and the latest: the
    // messages carry the count, as a busy window gets only the latest.
    int32 fActivationChanges = 0;
    bool fActive = false;
};

}  // namespace kit

#endif
