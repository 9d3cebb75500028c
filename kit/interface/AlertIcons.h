// The alerts' icons, 32 x 32 pixels, drawn with the view's shapes: a light
// bulb for an idea, an "i" in a blue disc for information, a "!" in a yellow
// triangle for a warning and a red stop sign.
#ifndef KIT_INTERFACE_ALERT_ICONS_H
#define KIT_INTERFACE_ALERT_ICONS_H

#include <Alert.h>
#include <View.h>

namespace kit {

inline constexpr float kAlertIconSize = 32;

// Draws the icon of `type` with its left-top at `where`; B_EMPTY_ALERT draws
// nothing.
void DrawAlertIcon(BView* view, alert_type type, BPoint where);

}  // namespace kit

#endif
