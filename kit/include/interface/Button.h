// A push button: a bevelled face with a label. A click (press and release
// inside) invokes it; while the mouse is held on it, it looks pressed and its
// Value() is B_CONTROL_ON. Space or Enter invoke it when it has the focus.
//
// MakeDefault() gives the button the default look, a ring around a smaller
// face; the kit's windows have no default button of their own, so a window
// that wants Enter to pick it routes the key itself (BAlert does).
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BButton();

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;

    virtual void MakeDefault(bool isDefault);
    bool IsDefault() const;

private:
    // A click, Space or Enter only invoke: the value stays off.
    void _Operate() override;

    bool fTracking;
    bool fDefault;
};

#endif
