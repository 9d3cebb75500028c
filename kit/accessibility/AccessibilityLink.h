// The accessibility layer's link into a program: the interface kit's hooks,
// and the bridge to the desktop's accessibility bus, started only when the
// session asks for it, after the first window is on screen.
//
// A program linked with libbe (the CMake target `be`) always gets it: the
// target names kit_accessibility_link as a symbol the link must include, so
// its installer runs before main.
#ifndef KIT_ACCESSIBILITY_ACCESSIBILITY_LINK_H
#define KIT_ACCESSIBILITY_ACCESSIBILITY_LINK_H

extern "C" const char kit_accessibility_link[];

#endif
