#include "app/LaunchProtocol.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kit {

bool IsLaunchToken(const std::string& token) {
    if (token.empty() || token.size() > kLaunchTokenMax)
        return false;
    for (unsigned char c : token) {
        if (c < 0x21 || c > 0x7e)
            return false;
    }
    return true;
}

std::string LaunchRequest(const std::string& token) {
    std::string request(1, kLaunchComeForward);
    if (!IsLaunchToken(token)) {
        request += '\0';
        return request;
    }
    request += static_cast<char>(token.size());
    return request + token;
}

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
