// How many times a mouse button was clicked in a row: 2 and up when the same
// button is pressed again soon, near where it was last pressed, as every
// display backend counts a press.
#ifndef KIT_SERVER_CLICK_COUNTER_H
#define KIT_SERVER_CLICK_COUNTER_H

#include <SupportDefs.h>

#include <cmath>

namespace kit {

class ClickCounter {
public:
    // A press of `button` at the display's `time` (milliseconds, which may
    // wrap) and (x, y) in device pixels; returns its click count.
    int32 Press(uint32 button, uint32 time, float x, float y) {
        if (fClicks > 0 && button == fLastButton && time - fLastPressTime <= kDoubleClickTime &&
            std::fabs(x - fLastPressX) <= kDoubleClickDistance &&
            std::fabs(y - fLastPressY) <= kDoubleClickDistance) {
            fClicks++;
        } else {
            fClicks = 1;
        }
        fLastButton = button;
        fLastPressTime = time;
        fLastPressX = x;
        fLastPressY = y;
        return fClicks;
    }

private:
    static constexpr uint32 kDoubleClickTime = 500;   // milliseconds
    static constexpr float kDoubleClickDistance = 4;  // device pixels

    uint32 fLastButton = 0;
    uint32 fLastPressTime = 0;
    float fLastPressX = 0;
    float fLastPressY = 0;
    int32 fClicks = 0;
};

}  // namespace kit

#endif
