// The interface kit's side of app/AppServerLink.h: the application opens the
// display through it, and keys single launch on the display's shared screen.
//
// A program linked with libbe (the CMake target `be`) always gets it: the
// target names kit_window_server_link as a symbol the link must include, so
// its installer below runs before main, as the platform's application always
// connects to its display.
#ifndef KIT_INTERFACE_WINDOW_SERVER_LINK_H
#define KIT_INTERFACE_WINDOW_SERVER_LINK_H

extern "C" const char kit_window_server_link[];

#endif
