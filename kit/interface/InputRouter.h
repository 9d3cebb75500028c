// Passes a window's mouse, key and activation messages to its views, on the
// window's thread, and keeps the state that needs: the focus view, the view
// that holds the mouse, the last mouse position and whether the window is
// active. (DisplayEventPoster makes those messages from the display's input.)
//
// - A press goes to the view under the mouse, which then gets every move until
//   the buttons are up, told when the mouse leaves it and comes back. Plain
//   moves go to the view under the mouse; the view it left gets
//   B_EXITED_VIEW, the new one B_ENTERED_VIEW.
// - The wheel goes to the view under the mouse, as a message.
// - Keys go to the focus view; a plain Tab or Shift+Tab to the window moves
//   the focus among the navigable views instead.
// - Activation tells the window, then each of its views. A window whose
//   thread was busy while it lost the activation and got it back is told
//   both.
// - Input sent to a view goes to that view, whatever the mouse and the focus.
// Each view gets "where" in its own coordinates; "be:window_where" keeps the
// window's.
#ifndef KIT_INTERFACE_INPUT_ROUTER_H
#define KIT_INTERFACE_INPUT_ROUTER_H

#include <Point.h>
#include <SupportDefs.h>

class BHandler;
class BMessage;
class BView;
class BWindow;

namespace kit {

class InputRouter {
public:
    InputRouter(BWindow* window, BView* topView);

    // Passes `message` on when it is input for the window or one of its views
    // (`handler`); false when it is not input and the looper should have it.
    bool Route(BMessage* message, BHandler* handler);

    BView* Focus() const;
    // Moves the focus to `view` (or nowhere) and tells the view that had it.
    void SetFocus(BView* view);
    bool IsActive() const;
    // As of the last mouse message: window coordinates, and buttons held.
    BPoint MousePosition() const;
    uint32 MouseButtons() const;

    // Lets go of a view that leaves the window.
    void Forget(BView* view);

private:
    // Keeps the message's position and buttons (`defaultButtons` when it has
    // none) and returns the position.
    BPoint _NoteMouse(const BMessage* message, uint32 defaultButtons);
    void _MouseDown(BMessage* message, BView* target);
    void _MouseUp(BMessage* message, BView* target);
    void _MouseMoved(BMessage* message, BView* target);
    void _Wheel(BMessage* message, BView* target);
    void _Key(BMessage* message, BView* target);
    void _Activated(BMessage* message);
    void _SetActive(bool active);
    void _NavigateFocus(bool forward);
    // Sets "where" to `view`'s coordinates and returns it.
    BPoint _PrepareMouse(BMessage* message, BView* view);

    BWindow* fWindow;
    BView* fTopView;
    BView* fFocus = nullptr;
    BView* fMouseTarget = nullptr;  // got MouseDown; gets the moves until the buttons are up
    bool fMouseTargetInside = false;
    BView* fMouseView = nullptr;  // under the mouse at the last move
    BPoint fMousePosition;        // window coordinates
    uint32 fMouseButtons = 0;
    bool fActive = false;
    int32 fActivationChanges = 0;  // as of the last activation message
};

}  // namespace kit

#endif
