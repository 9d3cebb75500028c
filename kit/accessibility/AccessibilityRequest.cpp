#include "accessibility/AccessibilityRequest.h"

#include "accessibility/SessionBus.h"

#include <cstdlib>
#include <cstring>

namespace kit {

AccessibilityAsk AccessibilityFromEnvironment(
    const std::function<const char*(const char*)>& getenv) {
    const auto isOne = [&getenv](const char* name) {
        const char* value = getenv(name);
        return value != nullptr && strcmp(value, "1") == 0;
    };
    if (isOne("NO_AT_BRIDGE"))
        return AccessibilityAsk::No;
    const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0')
        return AccessibilityAsk::No;
    if (isOne("GNOME_ACCESSIBILITY") || isOne("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return AccessibilityAsk::Yes;
    return AccessibilityAsk::AskTheSession;
}

bool AccessibilityRequested(std::chrono::milliseconds timeout) {
    switch (AccessibilityFromEnvironment(::getenv)) {
        case AccessibilityAsk::No:
            return false;
        case AccessibilityAsk::Yes:
            return true;
        case AccessibilityAsk::AskTheSession:
            break;
    }
    return SessionAsksForAccessibility(::getenv("DBUS_SESSION_BUS_ADDRESS"), timeout);
}

bool AccessibilityRequestedNowOrLater(std::chrono::milliseconds timeout) {
    switch (AccessibilityFromEnvironment(::getenv)) {
        case AccessibilityAsk::No:
            return false;
        case AccessibilityAsk::Yes:
            return true;
        case AccessibilityAsk::AskTheSession:
            break;
    }
    return WaitForSessionToAskForAccessibility(::getenv("DBUS_SESSION_BUS_ADDRESS"), timeout);
}

}  // namespace kit
