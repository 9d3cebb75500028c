// Kit-internal access to a view's painter: a picture recorder puts itself in
// place of the window's painter between BeginPicture() and EndPicture().
#ifndef KIT_INTERFACE_VIEW_ACCESS_H
#define KIT_INTERFACE_VIEW_ACCESS_H

#include <View.h>

#include "graphics/Painter.h"

namespace kit {

class ViewAccess {
public:
    // Makes the view draw through `painter` (null: back to the window);
    // returns the painter it replaces.
    static Painter* SetPainter(BView* view, Painter* painter);
    // Where the view's drawing goes now, or null when it goes nowhere.
    static Painter* CurrentPainter(BView* view);
    static DrawState State(const BView* view, const pattern& fill);
};

}  // namespace kit

#endif
