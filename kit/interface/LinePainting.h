// The one drawing step that the kit's control painters (ButtonPainting,
// ScrollBarPainting) share: a line in a colour of its own.
#ifndef KIT_INTERFACE_LINE_PAINTING_H
#define KIT_INTERFACE_LINE_PAINTING_H

#include <View.h>

namespace kit {

// A line from `start` to `end` (both inclusive) in `color`; the view's high
// colour is `color` afterwards.
inline void PaintLine(BView* view, BPoint start, BPoint end, rgb_color color) {
    view->SetHighColor(color);
    view->StrokeLine(start, end);
}

}  // namespace kit

#endif
