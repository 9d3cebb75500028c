// Where a bus listens, read from an address such as the session's
// DBUS_SESSION_BUS_ADDRESS: "unix:path=/run/user/1000/bus,guid=..." and
// other `;`-separated entries, with %XX escapes in their values.
#ifndef KIT_ACCESSIBILITY_DBUS_ADDRESS_H
#define KIT_ACCESSIBILITY_DBUS_ADDRESS_H

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// A unix socket to connect to: a file, or a name in the abstract namespace.
struct UnixSocketName {
    bool abstract = false;
    std::string name;

    bool operator==(const UnixSocketName&) const = default;
};

// The unix sockets of `address`, in its order. Entries of other transports,
// entries that only say where a server would listen (dir, tmpdir, runtime),
// malformed ones and names too long for a socket address are left out.
std::vector<UnixSocketName> UnixSocketsOf(std::string_view address);

}  // namespace kit

#endif
