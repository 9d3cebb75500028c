#include "app/AppLaunch.h"

#include <Resources.h>
#include <Roster.h>

#include "app/LaunchGuard.h"
#include "storage/AppResources.h"
#include "storage/ResourceEntry.h"

#include <errno.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

constexpr type_code kMimeType = TypeCode("MIMS");
constexpr type_code kFlagsType = TypeCode("APPF");

}  // namespace

void CheckAppSignature(const char* signature) {
    size_t size = 0;
    const char* own =
        static_cast<const char*>(AppResources()->LoadResource(kMimeType, "BEOS:APP_SIG", &size));
    if (own == nullptr || signature == nullptr)
        return;
    // The resource may lack a closing NUL, so the length is bounded by its size.
    const std::string resource(own, strnlen(own, size));
    if (strcasecmp(resource.c_str(), signature) != 0) {
        fprintf(stderr, "%s: the signature \"%s\" differs from the executable's \"%s\"\n",
                program_invocation_short_name, signature, resource.c_str());
    }
}

uint32 AppLaunchFlags() {
    size_t size = 0;
    const uint8* flags = static_cast<const uint8*>(
        AppResources()->LoadResource(kFlagsType, "BEOS:APP_FLAGS", &size));
    if (flags == nullptr || size != 4)
        return B_MULTIPLE_LAUNCH;
    // Little-endian whatever the host's order: bytes 02 01 00 00 give 0x102.
    return uint32(flags[0]) | uint32(flags[1]) << 8 | uint32(flags[2]) << 16 |
           uint32(flags[3]) << 24;
}

std::string AppLaunchKey(uint32 flags, const std::string& screen) {
    // Only single launch is honoured; an application of any other kind may
    // run any number of times.
    if ((flags & B_LAUNCH_MASK) != B_SINGLE_LAUNCH)
        return "";
    // The executable file itself, wherever it was started from.
    struct stat st;
    if (stat("/proc/self/exe", &st) != 0)
        return "";
    // Links to one file share its device and inode, and so a key; a copy has its own. Screen ":0",
    // device 2050 and inode 1234 give ":0", a newline and "file 2050:1234".
    return screen + "\nfile " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::unique_ptr<LaunchGuard> ClaimAppLaunch(const std::string& screen,
                                            const std::string& activationToken) {
    // Only windows on a shared screen can come to the front.
    if (screen.empty())
        return nullptr;
    const std::string key = AppLaunchKey(AppLaunchFlags(), screen);
    if (key.empty())
        return nullptr;
    std::unique_ptr<LaunchGuard> guard;
    switch (LaunchGuard::Claim(key, &guard, activationToken)) {
        case LaunchGuard::Outcome::Claimed:
            return guard;
        case LaunchGuard::Outcome::HandedOver:
            fflush(nullptr);
            exit(EXIT_SUCCESS);
        case LaunchGuard::Outcome::Unavailable:
            break;
    }
    return nullptr;
}

}  // namespace kit
