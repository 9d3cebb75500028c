// One question to the desktop session, over its D-Bus session bus: does it
// ask for accessibility? Asked of the accessibility bus launcher
// (org.a11y.Bus), whose org.a11y.Status says whether assistive technology is
// enabled or a screen reader is.
#ifndef KIT_ACCESSIBILITY_SESSION_BUS_H
#define KIT_ACCESSIBILITY_SESSION_BUS_H

#include <chrono>
#include <string>

namespace kit {

// True when the session on the bus at `address` (a DBUS_SESSION_BUS_ADDRESS
// value) says that either is enabled. Everything else, an address with no
// unix socket, a bus that refuses or garbles, a launcher that is missing or
// slow, is false, and says nothing. The whole exchange takes at most
// `timeout`.
bool SessionAsksForAccessibility(const std::string& address, std::chrono::milliseconds timeout);

// Returns true once the session asks for it, which it may do at any time
// later (a screen reader started or switched on): asks as above, then
// follows the status's changes for as long as the bus lives, in one blocked
// read while nothing changes. False when the first answer does not come in
// `timeout`, or the bus fails or goes.
bool WaitForSessionToAskForAccessibility(const std::string& address,
                                         std::chrono::milliseconds timeout);

}  // namespace kit

#endif
