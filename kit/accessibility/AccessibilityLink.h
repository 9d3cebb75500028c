// The accessibility layer's link into a program: the interface kit's hooks,
// and the bridge to the desktop's accessibility bus, started only when the
// session asks for it, after the first window is on screen.
#ifndef KIT_ACCESSIBILITY_ACCESSIBILITY_LINK_H
#define KIT_ACCESSIBILITY_ACCESSIBILITY_LINK_H

namespace kit {

// Hooks the views up to assistive technology. Called once, by libbe's
// initialisation (be/LibBe.cpp), before main.
void ConnectAccessibility();

}  // namespace kit

#endif
