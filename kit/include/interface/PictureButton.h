// A button drawn with pictures: the "off" picture normally, the "on" picture
// while pressed (B_ONE_STATE_BUTTON) or while its value is B_CONTROL_ON
// (B_TWO_STATE_BUTTON, whose value flips on each click). A click or, with the
// focus, Space or Enter invoke it. A focused button shows a frame of the
// keyboard navigation colour.
//
// The button takes ownership of the pictures it is given and deletes them
// with itself; one picture may serve as both.
#ifndef _PICTURE_BUTTON_H
#define _PICTURE_BUTTON_H

#include <Control.h>

class BPicture;

enum {
    B_ONE_STATE_BUTTON,
    B_TWO_STATE_BUTTON,
};

class BPictureButton : public BControl {
public:
    BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on, BMessage* message,
                   uint32 behavior = B_ONE_STATE_BUTTON,
                   uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                   uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    virtual ~BPictureButton();

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;

    BPicture* EnabledOff() const;
    BPicture* EnabledOn() const;
    uint32 Behavior() const;

private:
    // Toggles a two-state button and invokes: on a click, or Space or Enter.
    void _Operate() override;

    BPicture* fOff;
    BPicture* fOn;
    uint32 fBehavior;
    bool fTracking;
    bool fPressedInside;
};

#endif
