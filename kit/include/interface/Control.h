// A control: a view with a label, a value and a message that it sends to its
// target when the user operates it.
//
// - The control owns its message (see Invoker.h). When no target has been set
//   by the time it is attached to a window, the window is the target.
// - Invoke() adds "when" (int64, microseconds), "source" (the control, a
//   pointer) and "be:value" (int32) to the copy it posts.
// - SetValue(), SetLabel() and SetEnabled() repaint only when something
//   changes. A disabled control ignores the mouse and the keyboard, and Tab
//   passes it by.
// - A click on a navigable control gives it the focus; Space or Enter with
//   the focus operates it: BControl toggles the value and invokes, a subclass
//   may do otherwise (a push button only invokes).
// - AttachedToWindow() takes the parent's view and low colours, so that the
//   control sits on its parent's background.
#ifndef _CONTROL_H
#define _CONTROL_H

#include <Invoker.h>
#include <View.h>

#include <string>

enum {
    B_CONTROL_OFF = 0,
    B_CONTROL_ON = 1,
};

class BControl;

namespace kit {
// Does what a click does to `control`, when it is enabled (for assistive
// technology, which acts on controls without a mouse).
void OperateControl(BControl* control);
}  // namespace kit

class BControl : public BView, public BInvoker {
public:
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    virtual ~BControl();

    void AttachedToWindow() override;
    void MakeFocus(bool focus = true) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MouseDown(BPoint where) override;

    virtual void SetLabel(const char* label);
    const char* Label() const;
    virtual void SetValue(int32 value);
    int32 Value() const;
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    status_t Invoke(BMessage* message = nullptr) override;

private:
    friend void kit::OperateControl(BControl* control);

    // What Space or Enter does to the focused, enabled control.
    virtual void _Operate();

    std::string fLabel;
    bool fHasLabel;
    int32 fValue;
    bool fEnabled;
    bool fWantsNavigation;  // B_NAVIGABLE given up while disabled
};

#endif
