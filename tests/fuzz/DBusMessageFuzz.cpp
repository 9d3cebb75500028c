// Fuzz target: what a session bus sends the accessibility probe, read as a
// stream of messages; and the same bytes as a bus address.
#include "accessibility/DBusAddress.h"
#include "accessibility/DBusMessage.h"

#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view received(reinterpret_cast<const char*>(data), size);
    for (;;) {
        const std::optional<size_t> length = kit::DBusMessageSize(received);
        if (!length || *length == 0 || *length > received.size())
            break;
        if (*length > kit::kMaxDBusMessageSize)
            __builtin_trap();
        if (const std::optional<kit::DBusMessage> message =
                kit::ParseDBusMessage(received.substr(0, *length)))
            kit::VariantBoolean(*message);
        received.remove_prefix(*length);
    }

    for (const kit::UnixSocketName& socket :
         kit::UnixSocketsOf(std::string_view(reinterpret_cast<const char*>(data), size))) {
        // Every name must fit a socket address, with a NUL before or after it.
        if (socket.name.empty() || socket.name.size() > 107)
            __builtin_trap();
    }
    return 0;
}
