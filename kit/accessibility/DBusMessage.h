// The few D-Bus messages the session probe needs: method calls with string
// arguments out; replies and signals in. What arrives comes from another
// process, so every length, offset and padding byte is checked against the
// bytes received, and nothing is read past them.
#ifndef KIT_ACCESSIBILITY_DBUS_MESSAGE_H
#define KIT_ACCESSIBILITY_DBUS_MESSAGE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Larger messages are refused: the replies we wait for take a few dozen bytes.
inline constexpr size_t kMaxDBusMessageSize = 64 * 1024;

enum class DBusMessageType : uint8_t { MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

struct DBusCall {
    std::string destination;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<std::string> arguments;  // each one a string
};

// `call` as a little-endian message with the serial given (not 0).
std::string MarshalDBusCall(const DBusCall& call, uint32_t serial);

// A received message, as far as the probe reads it.
struct DBusMessage {
    uint8_t type = 0;  // a DBusMessageType, or a newer type to ignore
    bool bigEndian = false;
    uint32_t serial = 0;
    uint32_t replySerial = 0;  // 0: the message answers no call
    std::string signature;     // of the body
    std::string body;
};

// How many bytes the message at the start of `received` takes, as its fixed
// header says: 0 while that header is incomplete; nullopt when it is no
// message we accept (unknown byte order or version, too large).
std::optional<size_t> DBusMessageSize(std::string_view received);

// The message that is exactly `bytes`; nullopt when anything in it is out of
// place.
std::optional<DBusMessage> ParseDBusMessage(std::string_view bytes);

// The value of a body that is one variant holding a boolean, as
// org.freedesktop.DBus.Properties.Get answers for one; nullopt for any other.
std::optional<bool> VariantBoolean(const DBusMessage& message);

}  // namespace kit

#endif
