/*
 * Hashes a key and prints the user id and hash into an abstract socket address.
 */
#include "app/LaunchProtocol.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kit {

LaunchAddress LaunchAddressFor(const std::string& key) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[64];
    const int length = snprintf(name, sizeof(name), "kit-launch/%u/%016llx", unsigned(getuid()),
                                static_cast<unsigned long long>(hash));
    LaunchAddress result = {};
    result.address.sun_family = AF_UNIX;
    memcpy(result.address.sun_path + 1, name, size_t(length));
    // Counts the leading zero byte and the text but no terminator, because every byte counted
    // belongs to an abstract name.
    result.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(length));
    return result;
}

}  // namespace kit
