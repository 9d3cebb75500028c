#include "app/AppLaunch.h"

#include <Resources.h>
#include <Roster.h>

#include "app/LaunchGuard.h"
#include "server/X11Display.h"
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
    return uint32(flags[0]) | uint32(flags[1]) << 8 | uint32(flags[2]) << 16 |
           uint32(flags[3]) << 24;
}

std::string AppLaunchKey(uint32 flags, const char* signature, const std::string& screen) {
    switch (flags & B_LAUNCH_MASK) {
        case B_SINGLE_LAUNCH: {
            // The file itself, wherever it was started from.
            struct stat st;
            if (stat("/proc/self/exe", &st) != 0)
                return "";
            return screen + "\nfile " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
        }
        case B_EXCLUSIVE_LAUNCH: {
            std::string lower = signature != nullptr ? signature : "";
            for (char& c : lower)
                c = char(tolower(static_cast<unsigned char>(c)));
            return screen + "\nsignature " + lower;
        }
        default:
            return "";
    }
}

std::unique_ptr<LaunchGuard> ClaimAppLaunch(const char* signature,
                                            std::function<void()> relaunched) {
    // Only windows on a shared screen can come to the front; an offscreen
    // display belongs to its own process.
    const char* screen = getenv("DISPLAY");
    if (screen == nullptr || dynamic_cast<X11Display*>(GetDisplay()) == nullptr)
        return nullptr;
    const std::string key = AppLaunchKey(AppLaunchFlags(), signature, screen);
    if (key.empty())
        return nullptr;
    std::unique_ptr<LaunchGuard> guard;
    switch (LaunchGuard::Claim(key, &guard)) {
        case LaunchGuard::Outcome::Claimed:
            guard->Listen(std::move(relaunched));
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
