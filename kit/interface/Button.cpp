/*
 * Turns a mouse click into an invocation: MouseDown() starts tracking, MouseMoved() shows the
 * button pressed only while the pointer is inside, and MouseUp() operates it if the release is
 * inside too. The pressed look is the control's value, so SetValue() also brings the redraw.
 */
#include <Button.h>

#include "interface/ButtonPainting.h"

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags),
      fTracking(false),
      fDefault(false) {}

BButton::~BButton() = default;

void BButton::Draw(BRect) {
    kit::ButtonLook look;
    look.pressed = Value() == B_CONTROL_ON;
    look.enabled = IsEnabled();
    look.focused = IsFocus() && IsEnabled();
    look.isDefault = fDefault;
    kit::DrawButton(this, Bounds(), Label(), look);
}

void BButton::MouseDown(BPoint where) {
    if (!IsEnabled())
        return;
    BControl::MouseDown(where);
    fTracking = true;
    SetValue(B_CONTROL_ON);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*) {
    if (fTracking)
        SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseUp(BPoint where) {
    if (!fTracking)
        return;
    // Reset before _Operate(), so the message it sends carries B_CONTROL_OFF as its "be:value".
    fTracking = false;
    SetValue(B_CONTROL_OFF);
    if (Bounds().Contains(where))
        _Operate();
}

void BButton::_Operate() {
    // Unlike BControl::_Operate(), this leaves the value alone, as a push button does not stay on.
    Invoke();
}

void BButton::MakeDefault(bool isDefault) {
    if (isDefault == fDefault)
        return;
    fDefault = isDefault;
    Invalidate();
}

bool BButton::IsDefault() const {
    return fDefault;
}
