// Whether the program should make its views reachable to assistive
// technology. Loading the accessibility bridge is costly, so it is loaded
// only when the user's environment or the desktop session asks for it.
#ifndef KIT_ACCESSIBILITY_ACCESSIBILITY_REQUEST_H
#define KIT_ACCESSIBILITY_ACCESSIBILITY_REQUEST_H

#include <chrono>
#include <functional>

namespace kit {

enum class AccessibilityAsk { No, Yes, AskTheSession };

// What the environment, read through `getenv`, says: NO_AT_BRIDGE=1 turns
// accessibility off; without a session bus (DBUS_SESSION_BUS_ADDRESS unset
// or empty) nothing is asked; GNOME_ACCESSIBILITY=1 or
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 turn it on; otherwise the session says.
AccessibilityAsk AccessibilityFromEnvironment(
    const std::function<const char*(const char*)>& getenv);

// The process's environment and, when that leaves it open, the session bus,
// asked within `timeout`. Blocks for up to that long: call it off the path
// to the first frame.
bool AccessibilityRequested(std::chrono::milliseconds timeout);

// The same, but where the session is asked and says no, goes on following
// it and returns true once it asks (a screen reader started later). Blocks
// for as long as that takes, without using the processor meanwhile.
bool AccessibilityRequestedNowOrLater(std::chrono::milliseconds timeout);

}  // namespace kit

#endif
