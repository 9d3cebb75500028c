/*
 * Settles the question from environment variables first and makes a blocking call on the session
 * bus only when they leave it open. Both public calls run the same decision and differ only in the
 * function they pass for that last step.
 */
#include "accessibility/AccessibilityRequest.h"

#include "accessibility/SessionBus.h"

#include <cstdlib>
#include <cstring>

namespace kit {

AccessibilityAsk AccessibilityFromEnvironment(
    const std::function<const char*(const char*)>& getenv) {
    // Only the exact text "1" counts: unset, empty, "0" and "true" all read as not set.
    const auto isOne = [&getenv](const char* name) {
        const char* value = getenv(name);
        return value != nullptr && strcmp(value, "1") == 0;
    };
    // Tested first, so it wins even when one of the variables that turn accessibility on is also
    // 1.
    if (isOne("NO_AT_BRIDGE"))
        return AccessibilityAsk::No;
    const char* bus = getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0')
        return AccessibilityAsk::No;
    if (isOne("GNOME_ACCESSIBILITY") || isOne("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return AccessibilityAsk::Yes;
    return AccessibilityAsk::AskTheSession;
}

namespace {

// The environment's word, or else what `askSession` says of the session bus.
bool Requested(bool (*askSession)(const std::string&, std::chrono::milliseconds),
               std::chrono::milliseconds timeout) {
    switch (AccessibilityFromEnvironment(::getenv)) {
        case AccessibilityAsk::No:
            return false;
        case AccessibilityAsk::Yes:
            return true;
        case AccessibilityAsk::AskTheSession:
            break;
    }
    // The address cannot be null here: AskTheSession is returned only after it was found set and
    // not empty.
    return askSession(::getenv("DBUS_SESSION_BUS_ADDRESS"), timeout);
}

}  // namespace

bool AccessibilityRequested(std::chrono::milliseconds timeout) {
    return Requested(SessionAsksForAccessibility, timeout);
}

bool AccessibilityRequestedNowOrLater(std::chrono::milliseconds timeout) {
    return Requested(WaitForSessionToAskForAccessibility, timeout);
}

}  // namespace kit
