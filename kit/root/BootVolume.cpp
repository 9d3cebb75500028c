#include "root/BootVolume.h"

#include "root/PathNames.h"

#include <pwd.h>
#include <unistd.h>

#include <errno.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace kit {

namespace {

const char kVolumeName[] = "boot";

// An environment value, or empty when unset.
std::string Env(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

// Says once that the variable `name` is ignored for holding `value`, a path
// that is not absolute.
void SayIgnored(const char* name, const std::string& value, std::once_flag* said) {
    std::call_once(*said, [&] {
        fprintf(stderr, "%s: %s=%s is not an absolute path; it is ignored\n",
                program_invocation_short_name, name, value.c_str());
    });
}

std::string HomeFolder() {
    // The same rule as for the other variables: a relative HOME is ignored,
    // and the user's home folder comes from the user database.
    std::string home = Env("HOME");
    if (!home.empty() && home[0] == '/')
        return home;
    if (!home.empty()) {
        static std::once_flag said;
        SayIgnored("HOME", home, &said);
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/' ? entry->pw_dir
                                                                                   : "/";
}

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

std::string BootVolumeFolder() {
    // One rule for every variable, the XDG one: a value that is not an
    // absolute path is ignored (a relative one would mean another folder in
    // every folder the program is started from).
    std::string boot = Env(KIT_BOOT_VARIABLE);
    if (!boot.empty() && boot[0] == '/')
        return WithoutTrailingSlashes(boot);
    if (!boot.empty()) {
        static std::once_flag said;
        SayIgnored(KIT_BOOT_VARIABLE, boot, &said);
    }

    std::string data = Env("XDG_DATA_HOME");
    if (data.empty() || data[0] != '/')
        data = HomeFolder() + "/.local/share";
    return WithoutTrailingSlashes(data) + "/" KIT_DATA_FOLDER "/boot";
}

int BootVolumeNames(const std::string& platformPath, std::vector<std::string>* names) {
    if (platformPath.empty() || platformPath[0] != '/')
        return EINVAL;

    // Split into components, resolving "." and ".." lexically; the first
    // component must stay the volume itself.
    std::vector<std::string> parts;
    for (const std::string& part : PathNames(platformPath)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (parts.size() <= 1)
                return EINVAL;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    if (parts.empty() || parts[0] != kVolumeName)
        return EINVAL;
    names->assign(parts.begin() + 1, parts.end());
    return 0;
}

int MapPlatformPath(const std::string& platformPath, std::string* hostPath) {
    std::vector<std::string> names;
    int error = BootVolumeNames(platformPath, &names);
    if (error != 0)
        return error;
    std::string result = BootVolumeFolder();
    for (const std::string& name : names)
        result += "/" + name;
    *hostPath = result;
    return 0;
}

}  // namespace kit
