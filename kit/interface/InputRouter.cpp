/*
 * Route sorts a window's input by kind and hands it to one private method, which chooses a view
 * and calls that view's hook directly. The mouse methods first note the position and buttons, then
 * have _PrepareMouse rewrite the message for the chosen view. The focus, the view holding a press
 * and the view last under the mouse are remembered between messages, as pointers the router does
 * not own, so a view must go through Forget while it is still alive. Hooks can call back into the
 * router, so the state is brought up to date before they run.
 */
#include "interface/InputRouter.h"

#include "interface/AccessibilityHooks.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kit {

InputRouter::InputRouter(BWindow* window, BView* topView) : fWindow(window), fTopView(topView) {}

bool InputRouter::Route(BMessage* message, BHandler* handler) {
    // From here on a null target means that the window itself was addressed and the method called
    // must find the view.
    BView* target = handler == fWindow ? nullptr : dynamic_cast<BView*>(handler);
    if (handler != fWindow && target == nullptr)
        return false;
    switch (message->what) {
        case B_MOUSE_DOWN:
            _MouseDown(message, target);
            return true;
        case B_MOUSE_UP:
            _MouseUp(message, target);
            return true;
        case B_MOUSE_MOVED:
            _MouseMoved(message, target);
            return true;
        case B_MOUSE_WHEEL_CHANGED:
            _Wheel(message, target);
            return true;
        case B_KEY_DOWN:
        case B_KEY_UP:
            _Key(message, target);
            return true;
        case B_WINDOW_ACTIVATED:
            // Activation concerns the window as a whole, so one addressed to a view is left to the
            // looper.
            if (target != nullptr)
                return false;
            _Activated(message);
            return true;
    }
    return false;
}

BView* InputRouter::Focus() const {
    return fFocus;
}

void InputRouter::SetFocus(BView* view) {
    if (view == fFocus)
        return;
    // The new focus is stored before the old view hears of its loss, so Focus() already answers
    // with the new one inside that call. The accessibility hook gets fFocus, not `view`, because
    // the old view's MakeFocus may have moved the focus again.
    BView* previous = fFocus;
    fFocus = view;
    fWindow->SetPreferredHandler(view);
    if (previous != nullptr)
        previous->MakeFocus(false);
    if (AccessibilityHooks* hooks = GetAccessibilityHooks())
        hooks->FocusChanged(fWindow, fFocus);
}

bool InputRouter::IsActive() const {
    return fActive;
}

BPoint InputRouter::MousePosition() const {
    return fMousePosition;
}

uint32 InputRouter::MouseButtons() const {
    return fMouseButtons;
}

void InputRouter::Forget(BView* view) {
    // Going through SetFocus also clears the window's preferred handler, and it calls
    // MakeFocus(false) on the departing view.
    if (fFocus == view)
        SetFocus(nullptr);
    if (fMouseTarget == view)
        fMouseTarget = nullptr;
    if (fMouseView == view)
        fMouseView = nullptr;
}

BPoint InputRouter::_PrepareMouse(BMessage* message, BView* view) {
    BPoint where;
    // Only the first call for a message finds no saved position and stores one; later calls start
    // from it again. For window point (50, 40) and views at (10, 10) and (40, 30), the exited view
    // gets (40, 30) and the entered one (10, 10), where converting twice would give (0, 0).
    if (message->FindPoint("be:window_where", &where) != B_OK) {
        message->FindPoint("where", &where);
        message->AddPoint("be:window_where", where);
    }
    BPoint local = where - view->_OriginInWindow();
    if (message->ReplacePoint("where", local) != B_OK)
        message->AddPoint("where", local);
    return local;
}

BPoint InputRouter::_NoteMouse(const BMessage* message, uint32 defaultButtons) {
    // This reads "where" as window coordinates, so it must run before _PrepareMouse replaces them.
    BPoint where;
    message->FindPoint("where", &where);
    int32 buttons = (int32)defaultButtons;
    message->FindInt32("buttons", &buttons);
    fMousePosition = where;
    fMouseButtons = (uint32)buttons;
    return where;
}

void InputRouter::_MouseDown(BMessage* message, BView* target) {
    BPoint where = _NoteMouse(message, B_PRIMARY_MOUSE_BUTTON);
    BView* view = target != nullptr ? target : fTopView->_ViewAt(where);
    if (view == nullptr)
        return;
    fMouseTarget = view;
    fMouseTargetInside = true;
    fMouseView = view;
    view->MouseDown(_PrepareMouse(message, view));
}

void InputRouter::_MouseUp(BMessage* message, BView* target) {
    BPoint where = _NoteMouse(message, 0);
    BView* view = target;
    if (view == nullptr)
        view = fMouseTarget != nullptr ? fMouseTarget : fTopView->_ViewAt(where);
    // While another button is still held, fMouseButtons is not 0 and the pressed view keeps the
    // mouse. The receiver was chosen above, before the pointer is cleared here.
    if (fMouseButtons == 0 && fMouseTarget != nullptr) {
        // The pressed view was told whether the mouse left it: the next plain
        // move starts from there.
        fMouseView = fMouseTargetInside ? fMouseTarget : nullptr;
        fMouseTarget = nullptr;
    }
    if (view != nullptr)
        view->MouseUp(_PrepareMouse(message, view));
}

void InputRouter::_MouseMoved(BMessage* message, BView* target) {
    BPoint where = _NoteMouse(message, 0);
    // A move addressed to a view reports only inside or outside and leaves the press and the view
    // under the mouse as they were.
    if (target != nullptr) {
        BPoint local = _PrepareMouse(message, target);
        target->MouseMoved(local, target->Bounds().Contains(local) ? B_INSIDE_VIEW : B_OUTSIDE_VIEW,
                           nullptr);
        return;
    }
    if (fMouseTarget != nullptr && fMouseButtons != 0) {
        // The view that got the press follows the mouse until the release.
        BView* view = fMouseTarget;
        BPoint local = _PrepareMouse(message, view);
        bool inside = view->Bounds().Contains(local);
        // The transit compares this move with the last: dragging out gives B_EXITED_VIEW once,
        // further moves outside B_OUTSIDE_VIEW, and coming back B_ENTERED_VIEW.
        uint32 transit = inside ? (fMouseTargetInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                                : (fMouseTargetInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
        fMouseTargetInside = inside;
        view->MouseMoved(local, transit, nullptr);
        return;
    }
    // A press still remembered here means that the move reported no buttons, so the hold ends
    // without a MouseUp.
    fMouseTarget = nullptr;
    BView* view = fTopView->_ViewAt(where);
    if (view == fMouseView) {
        if (view != nullptr)
            view->MouseMoved(_PrepareMouse(message, view), B_INSIDE_VIEW, nullptr);
        return;
    }
    BView* previous = fMouseView;
    // Set before the old view is told, so that Forget can clear it if that view's hook removes the
    // new one.
    fMouseView = view;
    if (previous != nullptr)
        previous->MouseMoved(_PrepareMouse(message, previous), B_EXITED_VIEW, nullptr);
    // The exited view may have removed the new one.
    if (view != nullptr && fMouseView == view)
        view->MouseMoved(_PrepareMouse(message, view), B_ENTERED_VIEW, nullptr);
}

void InputRouter::_Wheel(BMessage* message, BView* target) {
    BPoint where;
    message->FindPoint("where", &where);
    BView* view = target != nullptr ? target : fTopView->_ViewAt(where);
    if (view == nullptr)
        return;
    _PrepareMouse(message, view);
    view->MessageReceived(message);
}

void InputRouter::_Key(BMessage* message, BView* target) {
    const char* bytes;
    if (message->FindString("bytes", &bytes) != B_OK || bytes[0] == '\0')
        return;
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    // Shift is left out of the test because it only picks the direction. The key-up of a Tab is
    // not held back: it goes to whichever view has the focus by then.
    bool plainTab = bytes[0] == B_TAB && bytes[1] == '\0' &&
                    (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0;
    if (message->what == B_KEY_DOWN && target == nullptr && plainTab) {
        _NavigateFocus((modifiers & B_SHIFT_KEY) == 0);
        return;
    }
    BView* view = target != nullptr ? target : fFocus;
    if (view == nullptr)
        return;
    int32 length = (int32)strlen(bytes);
    if (message->what == B_KEY_DOWN)
        view->KeyDown(bytes, length);
    else
        view->KeyUp(bytes, length);
}

void InputRouter::_NavigateFocus(bool forward) {
    std::vector<BView*> views;
    fTopView->_CollectNavigable(&views);
    if (views.empty())
        return;
    size_t count = views.size();
    auto current = std::find(views.begin(), views.end(), fFocus);
    size_t next;
    // A focus outside the list, or none, starts at the first view, or at the last when going
    // backward. Otherwise the ends wrap: with 3 views, backward from 0 is (0 + 3 - 1) % 3 = 2, and
    // adding the count first keeps the unsigned index from dropping below zero.
    if (current == views.end()) {
        next = forward ? 0 : count - 1;
    } else {
        size_t index = current - views.begin();
        next = forward ? (index + 1) % count : (index + count - 1) % count;
    }
    views[next]->MakeFocus(true);
}

void InputRouter::_Activated(BMessage* message) {
    bool active = false;
    message->FindBool("active", &active);
    // The latest news stands for those the busy thread did not take (in an
    // alert's Go(), say): the count of changes tells whether the window was
    // inactive meanwhile, which the views and assistive technology must
    // hear, to hear that it is active again.
    int32 changes = fActivationChanges;
    message->FindInt32("kit:activation_changes", &changes);
    // If the window is active at count 4 and the next message says active at count 6, it is told
    // inactive here and active again below. A message without a count keeps the stored one, so a
    // repeated state does nothing.
    const bool leftAndCameBack = active == fActive && changes != fActivationChanges;
    fActivationChanges = changes;
    if (leftAndCameBack)
        _SetActive(!active);
    if (active != fActive)
        _SetActive(active);
}

void InputRouter::_SetActive(bool active) {
    fActive = active;
    fWindow->WindowActivated(active);
    std::vector<BView*> views;
    // The walk starts from the top view's children, so the top view itself is not told, and a
    // parent comes before its children.
    std::vector<BView*> pending(fTopView->fChildren.begin(), fTopView->fChildren.end());
    while (!pending.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        views.push_back(view);
        pending.insert(pending.end(), view->fChildren.begin(), view->fChildren.end());
    }
    for (BView* view : views)
        view->WindowActivated(active);
    if (AccessibilityHooks* hooks = GetAccessibilityHooks())
        hooks->WindowActivated(fWindow, active);
}

}  // namespace kit
