/*
 * Turns a bus address string into the unix sockets a client can try, in the order given.
 * UnixSocketsOf cuts the string at semicolons and hands the keys of each unix entry to SocketOf,
 * which cuts them at commas and decodes the values through Unescaped. A fault in an entry drops
 * that entry alone; the ones after it are still read.
 */
#include "accessibility/DBusAddress.h"

#include "support/HexDigit.h"

#include <sys/un.h>

#include <optional>

namespace kit {
namespace {

// 108 bytes on Linux, so SocketOf accepts names of up to 107.
constexpr size_t kSocketPathRoom = sizeof(sockaddr_un::sun_path);

// `value` with its %XX escapes decoded; nullopt when one is incomplete.
std::optional<std::string> Unescaped(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); i++) {
        if (value[i] != '%') {
            text += value[i];
            continue;
        }
        // Both digits must be there before they are read: in "a%2", i is 1 and i + 2 equals the
        // size.
        if (i + 2 >= value.size())
            return std::nullopt;
        const int high = HexDigitValue(value[i + 1]);
        const int low = HexDigitValue(value[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        text += static_cast<char>(high * 16 + low);
        // The loop's own i++ steps over the third character of the escape.
        i += 2;
    }
    return text;
}

// The socket of one "unix:key=value,..." entry's keys.
std::optional<UnixSocketName> SocketOf(std::string_view keys) {
    std::optional<UnixSocketName> socket;
    while (!keys.empty()) {
        const size_t comma = keys.find(',');
        const std::string_view pair = keys.substr(0, comma);
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);

        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return std::nullopt;
        const std::string_view key = pair.substr(0, equals);
        // Decoded only after the cuts, so %2c gives a comma inside the name. A bad escape drops
        // the entry even under a key that is otherwise ignored.
        const std::optional<std::string> value = Unescaped(pair.substr(equals + 1));
        if (!value)
            return std::nullopt;
        if (key != "path" && key != "abstract")
            continue;  // guid, and keys that name no socket
        // An entry names one socket, so a second path or abstract key refuses it.
        if (socket || value->empty())
            return std::nullopt;
        socket = UnixSocketName{key == "abstract", *value};
    }
    if (!socket)
        return std::nullopt;
    // A path is passed with its terminating NUL; an abstract name follows one.
    if (socket->name.size() + 1 > kSocketPathRoom)
        return std::nullopt;
    // %00 decodes to a NUL, which would cut a path short. An abstract name may hold one, as its
    // end is given by length.
    if (!socket->abstract && socket->name.find('\0') != std::string::npos)
        return std::nullopt;
    return socket;
}

}  // namespace

std::vector<UnixSocketName> UnixSocketsOf(std::string_view address) {
    std::vector<UnixSocketName> sockets;
    while (!address.empty()) {
        const size_t semicolon = address.find(';');
        const std::string_view entry = address.substr(0, semicolon);
        address = semicolon == std::string_view::npos ? std::string_view()
                                                      : address.substr(semicolon + 1);

        const size_t colon = entry.find(':');
        if (colon == std::string_view::npos || entry.substr(0, colon) != "unix")
            continue;
        if (std::optional<UnixSocketName> socket = SocketOf(entry.substr(colon + 1)))
            sockets.push_back(*socket);
    }
    return sockets;
}

}  // namespace kit
