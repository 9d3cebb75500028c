/*
 * Takes the launch id out of the environment, reads the launch time from it, and builds and
 * broadcasts the text that ends the launch.
 */
#include "server/X11StartupNotification.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kit {

std::string TakeStartupId() {
    const char* id = getenv("DESKTOP_STARTUP_ID");
    std::string taken = id != nullptr ? id : "";
    // Only after the copy above, since `id` points into the environment itself.
    unsetenv("DESKTOP_STARTUP_ID");
    return taken;
}

Time StartupTime(const std::string& id) {
    // The last "_TIME" counts, in case the text before it holds another.
    const size_t at = id.rfind("_TIME");
    if (at == std::string::npos)
        return 0;
    const std::string digits = id.substr(at + 5);
    // Ten digits at most keep the number well inside 64 bits, so strtoull cannot overflow; signs
    // and spaces, which it would accept, are refused.
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const unsigned long long time = std::strtoull(digits.c_str(), nullptr, 10);
    // Server times are 32 bits.
    return time <= 0xffffffffULL ? static_cast<Time>(time) : 0;
}

std::string StartupRemoveMessage(const std::string& id) {
    std::string message = "remove: ID=\"";
    for (char c : id) {
        // The id a"b is sent as a\"b, so that a quote inside it does not end the value.
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    return message + "\"";
}

void BroadcastStartupMessage(::Display* display, Window sender, const X11Atoms& atoms,
                             const std::string& message) {
    // In pieces of 20 bytes, the first of its own type, the text's final
    // NUL byte included.
    const size_t kPiece = 20;
    // A message of 45 characters makes 46 bytes, sent as 20, 20 and 6; the zeroed event pads the
    // last piece.
    const size_t length = message.size() + 1;
    for (size_t at = 0; at < length; at += kPiece) {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = sender;
        event.xclient.message_type = at == 0 ? atoms.netStartupInfoBegin : atoms.netStartupInfo;
        event.xclient.format = 8;
        memcpy(event.xclient.data.b, message.c_str() + at, std::min(kPiece, length - at));
        XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
    }
}

}  // namespace kit
