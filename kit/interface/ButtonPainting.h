// The look of push buttons, shared by the kit's buttons: a light-grey face
// with a bevel (light above and to the left, shadow below and to the right)
// in a dark border with clipped corners; pressed, the face darkens and the
// bevel turns over. The focus shows as a line of the keyboard navigation
// colour under the label, or as a frame around a picture.
#ifndef KIT_INTERFACE_BUTTON_PAINTING_H
#define KIT_INTERFACE_BUTTON_PAINTING_H

#include <View.h>

namespace kit {

struct ButtonLook {
    bool pressed = false;
    bool enabled = true;
    bool focused = false;
    bool isDefault = false;  // a ring around the button: Enter picks it
};

// How far a default button's face lies inside its frame.
inline constexpr float kDefaultRingWidth = 3;

// Draws the whole button into `frame` (inclusive, the view's coordinates).
void DrawButton(BView* view, BRect frame, const char* label, const ButtonLook& look);

// The focus frame of the keyboard navigation colour just inside `frame`.
void DrawFocusFrame(BView* view, BRect frame);

}  // namespace kit

#endif
