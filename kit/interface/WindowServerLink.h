// The interface kit's side of app/AppServerLink.h: the application opens the
// display through it, and keys single launch on the display's shared screen.
#ifndef KIT_INTERFACE_WINDOW_SERVER_LINK_H
#define KIT_INTERFACE_WINDOW_SERVER_LINK_H

namespace kit {

// Makes the display the application's server. Called once, by libbe's
// initialisation (be/LibBe.cpp), before main.
void ConnectWindowServer();

}  // namespace kit

#endif
