// What a later launch and the running instance say to each other: the name
// a single-launch key is held under, an abstract Unix socket address (a zero
// byte, then a fixed-length text built from the user and a hash of the key,
// so that any key fits; nothing is left in the file system, and the kernel
// frees the name when the process that holds it ends), and what each side
// sends.
#ifndef KIT_APP_LAUNCH_PROTOCOL_H
#define KIT_APP_LAUNCH_PROTOCOL_H

#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <string>

namespace kit {

// The later launch asks the instance to come to the front: the byte, then
// the length of the activation token its launcher gave it (0 for none) in a
// byte, and the token. The instance answers with a byte once it has.
constexpr char kLaunchComeForward = 'A';
constexpr char kLaunchAgreed = 'K';

// The longest token that is passed on.
constexpr size_t kLaunchTokenMax = 255;

// Whether `token` may be passed on and handed to the display: printable
// ASCII without spaces, as the desktops' tokens are, and not too long.
bool IsLaunchToken(const std::string& token);

// The request to come forward with `token` (none when it may not be passed).
std::string LaunchRequest(const std::string& token);

struct LaunchAddress {
    sockaddr_un address;
    socklen_t length;

    const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// The address of `key` for the calling user.
LaunchAddress LaunchAddressFor(const std::string& key);

}  // namespace kit

#endif
