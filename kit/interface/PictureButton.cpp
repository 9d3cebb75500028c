/*
 * A button drawn from two pictures, both of which it owns. A press starts tracking, moves flip
 * fPressedInside as the mouse crosses the edge, and a release inside the bounds operates the
 * button, while one outside only ends the press.
 */
#include <PictureButton.h>

#include <Picture.h>

#include "interface/ButtonPainting.h"

BPictureButton::BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
                               BMessage* message, uint32 behavior, uint32 resizingMode,
                               uint32 flags)
    : BControl(frame, name, nullptr, message, resizingMode, flags),
      fOff(off),
      fOn(on),
      fBehavior(behavior),
      fTracking(false),
      fPressedInside(false) {}

BPictureButton::~BPictureButton() {
    // The same picture may serve for both states and must then be deleted once.
    if (fOn != fOff)
        delete fOn;
    delete fOff;
}

void BPictureButton::Draw(BRect) {
    // A two-state button shows its value; held down, either kind shows the
    // state a release would give.
    bool on = Value() == B_CONTROL_ON;
    if (fPressedInside)
        on = fBehavior == B_TWO_STATE_BUTTON ? !on : true;
    DrawPicture(on ? fOn : fOff, B_ORIGIN);
    if (IsFocus() && IsEnabled())
        kit::DrawFocusFrame(this, Bounds());
}

void BPictureButton::MouseDown(BPoint where) {
    if (!IsEnabled())
        return;
    BControl::MouseDown(where);
    fTracking = true;
    fPressedInside = true;
    Invalidate();
}

void BPictureButton::MouseMoved(BPoint where, uint32, const BMessage*) {
    // Repaints only when the mouse crosses the edge, not on each move.
    if (!fTracking || Bounds().Contains(where) == fPressedInside)
        return;
    fPressedInside = !fPressedInside;
    Invalidate();
}

void BPictureButton::MouseUp(BPoint where) {
    if (!fTracking)
        return;
    // The press ends before _Operate changes the value, as Draw would otherwise show a two-state
    // button's new value inverted.
    fTracking = false;
    fPressedInside = false;
    Invalidate();
    if (Bounds().Contains(where))
        _Operate();
}

void BPictureButton::_Operate() {
    // The value changes before Invoke, so that whoever is notified finds the new one.
    if (fBehavior == B_TWO_STATE_BUTTON)
        SetValue(Value() == B_CONTROL_ON ? B_CONTROL_OFF : B_CONTROL_ON);
    Invoke();
}

BPicture* BPictureButton::EnabledOff() const {
    return fOff;
}

BPicture* BPictureButton::EnabledOn() const {
    return fOn;
}

uint32 BPictureButton::Behavior() const {
    return fBehavior;
}
