/*
 * Swaps or reads a view's private painter and drawing state.
 */
#include "interface/ViewAccess.h"

namespace kit {

Painter* ViewAccess::SetPainter(BView* view, Painter* painter) {
    // During Draw() this is the window's own painter, so put it back, not null.
    Painter* previous = view->fPainter;
    view->fPainter = painter;
    return previous;
}

Painter* ViewAccess::CurrentPainter(BView* view) {
    return view->_Painter();
}

DrawState ViewAccess::State(const BView* view, const pattern& fill) {
    return view->_State(fill);
}

}  // namespace kit
