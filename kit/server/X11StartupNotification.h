// The startup notification of X desktops: a launcher gives the program an id
// in DESKTOP_STARTUP_ID and shows that it starts (a busy cursor, a task bar
// entry) until the program says "remove" for that id, which it does once its
// window is on screen or it ends without one.
#ifndef KIT_SERVER_X11_STARTUP_NOTIFICATION_H
#define KIT_SERVER_X11_STARTUP_NOTIFICATION_H

#include "server/X11Atoms.h"

#include <X11/Xlib.h>

#include <string>

namespace kit {

// The launcher's id, taken out of the environment so that programs this one
// starts do not claim it; empty when there is none.
std::string TakeStartupId();

// The time of the user's action that launched the program, which a launcher
// puts at the end of the id as "_TIME<n>"; 0 when the id holds none.
Time StartupTime(const std::string& id);

// The message that ends the launch of `id`, the value quoted.
std::string StartupRemoveMessage(const std::string& id);

// Sends `message` to every client watching the root window, from `sender`.
void BroadcastStartupMessage(::Display* display, Window sender, const X11Atoms& atoms,
                             const std::string& message);

}  // namespace kit

#endif
