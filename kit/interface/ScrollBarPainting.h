// The look of scroll bars: a dark edge line, raised grey arrow boxes with
// black arrows (grey when there is nothing to scroll), a sunken track and a
// raised thumb with three grip lines across its middle. A pressed arrow is
// drawn sunk.
#ifndef KIT_INTERFACE_SCROLL_BAR_PAINTING_H
#define KIT_INTERFACE_SCROLL_BAR_PAINTING_H

#include "interface/ScrollBarLayout.h"

#include <View.h>

namespace kit {

struct ScrollBarLook {
    bool decrementPressed = false;
    bool incrementPressed = false;
};

void DrawScrollBar(BView* view, const ScrollBarLayout& layout, const ScrollBarLook& look);

}  // namespace kit

#endif
