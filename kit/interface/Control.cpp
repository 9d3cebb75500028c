/*
 * Holds a control's label, value and enabled state, and turns keyboard operation into a message
 * for its target. A space or enter reaching KeyDown runs _Operate, which changes the value and
 * then calls Invoke to send a copy of the message. The setters return early when nothing changes
 * and otherwise invalidate the view.
 */
#include <Control.h>

#include "support/Clock.h"

#include <Message.h>
#include <Window.h>

#include <cstring>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags),
      BInvoker(message, nullptr),
      fLabel(label != nullptr ? label : ""),
      fHasLabel(label != nullptr),
      fValue(B_CONTROL_OFF),
      fEnabled(true),
      fWantsNavigation(false) {
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BControl::~BControl() = default;

void BControl::AttachedToWindow() {
    if (BView* parent = Parent()) {
        SetViewColor(parent->ViewColor());
        SetLowColor(parent->ViewColor());
    }
    // A target set before attachment is kept; the window is the fallback.
    if (!Messenger().IsValid())
        SetTarget(Window());
}

void BControl::MakeFocus(bool focus) {
    // The window has already moved the focus when it tells the old view.
    BView::MakeFocus(focus);
    Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes) {
    if (fEnabled && numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
        _Operate();
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void kit::OperateControl(BControl* control) {
    if (control->IsEnabled())
        control->_Operate();
}

void BControl::_Operate() {
    // The value changes first because Invoke copies fValue into "be:value". Any value other than
    // B_CONTROL_OFF toggles to off.
    SetValue(fValue == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
    Invoke();
}

void BControl::MouseDown(BPoint) {
    if (fEnabled && (Flags() & B_NAVIGABLE) != 0)
        MakeFocus(true);
}

void BControl::SetLabel(const char* label) {
    bool hasLabel = label != nullptr;
    // Null and "" are different labels, and a null one must not reach the string comparison.
    if (hasLabel == fHasLabel && (!hasLabel || fLabel == label))
        return;
    fHasLabel = hasLabel;
    fLabel = hasLabel ? label : "";
    Invalidate();
}

const char* BControl::Label() const {
    return fHasLabel ? fLabel.c_str() : nullptr;
}

void BControl::SetValue(int32 value) {
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

int32 BControl::Value() const {
    return fValue;
}

void BControl::SetEnabled(bool enabled) {
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    if (enabled) {
        if (fWantsNavigation)
            SetFlags(Flags() | B_NAVIGABLE);
        fWantsNavigation = false;
    } else {
        // Remembered for enabling again. The early return above keeps a second disable from
        // overwriting it with the already cleared flag.
        fWantsNavigation = (Flags() & B_NAVIGABLE) != 0;
        SetFlags(Flags() & ~B_NAVIGABLE);
        if (IsFocus())
            MakeFocus(false);
    }
    Invalidate();
}

bool BControl::IsEnabled() const {
    return fEnabled;
}

status_t BControl::Invoke(BMessage* message) {
    if (message == nullptr)
        message = Message();
    if (message == nullptr)
        return B_BAD_VALUE;
    // Adding the fields to a copy keeps them from piling up in the stored message at each
    // invocation.
    BMessage copy(*message);
    copy.AddInt64("when", kit::MonotonicMicroseconds());
    copy.AddPointer("source", static_cast<BView*>(this));
    copy.AddInt32("be:value", fValue);
    return BInvoker::Invoke(&copy);
}
