#include "support/KitFiles.h"

#include <unistd.h>

#include <climits>

namespace kit {

namespace {

constexpr char kKitFiles[] = "libexec/moravel-kit";

std::string RunningProgram() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return "";
    return std::string(path, length);
}

// The folder of the kit's files beside the program `executable`, or empty
// when it has none. The kernel names the running program by its real path,
// links resolved, so the parent of its folder is found by name.
std::string KitFilesFolderBeside(const std::string& executable) {
    if (executable.empty() || executable[0] != '/')
        return "";
    const size_t file = executable.rfind('/');
    if (file == 0)
        return "";
    const size_t folder = executable.rfind('/', file - 1);
    return executable.substr(0, folder + 1) + kKitFiles;
}

}  // namespace

const std::string& KitFilesFolder() {
    static const std::string folder = [] {
        const std::string beside = KitFilesFolderBeside(RunningProgram());
        return beside.empty() ? std::string(KIT_INSTALL_PREFIX "/") + kKitFiles : beside;
    }();
    return folder;
}

}  // namespace kit
