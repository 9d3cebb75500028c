#include "support/InstallPrefix.h"

#include <unistd.h>

#include <climits>

namespace kit {

namespace {

std::string RunningProgram() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return "";
    return std::string(path, length);
}

// The prefix of the program at `executable`, ending in '/'; empty when it
// has no folder above its own. The kernel names the running program by its
// real path, links resolved, so the parent of its folder is found by name.
std::string InstallPrefixOf(const std::string& executable) {
    if (executable.empty() || executable[0] != '/')
        return "";
    const size_t file = executable.rfind('/');
    if (file == 0)
        return "";
    const size_t folder = executable.rfind('/', file - 1);
    return executable.substr(0, folder + 1);
}

}  // namespace

const std::string& InstallPrefix() {
    static const std::string prefix = [] {
        const std::string own = InstallPrefixOf(RunningProgram());
        return own.empty() ? std::string(KIT_INSTALL_PREFIX "/") : own;
    }();
    return prefix;
}

}  // namespace kit
