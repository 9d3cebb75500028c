// What a later launch and the running instance say to each other: the name
// a single-launch key is held under, an abstract Unix socket address (a zero
// byte, then a fixed-length text built from the user and a hash of the key,
// so that any key fits; nothing is left in the file system, and the kernel
// frees the name when the process that holds it ends), and the one byte each
// side sends.
#ifndef KIT_APP_LAUNCH_PROTOCOL_H
#define KIT_APP_LAUNCH_PROTOCOL_H

#include <sys/socket.h>
#include <sys/un.h>

#include <string>

namespace kit {

// The later launch asks the instance to come to the front; the instance
// answers once it has.
constexpr char kLaunchComeForward = 'A';
constexpr char kLaunchAgreed = 'K';

struct LaunchAddress {
    sockaddr_un address;
    socklen_t length;

    const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&address); }
};

// The address of `key` for the calling user.
LaunchAddress LaunchAddressFor(const std::string& key);

}  // namespace kit

#endif
