#include "root/PlatformCommand.h"

#include "root/BootVolume.h"
#include "support/KitFiles.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

extern char** environ;

namespace kit {

std::string PlatformCommandPath() {
    // A folder whose name holds ':' cannot be one entry of a search path: it
    // would split into other folders, perhaps the host's. It is left out.
    std::vector<std::string> folders = {KitFilesFolder()};
    for (const char* folder : {"/boot/home/config/bin", "/boot/beos/bin"}) {
        std::string host;
        if (MapPlatformPath(folder, &host) == 0)
            folders.push_back(host);
    }
    std::string path;
    for (const std::string& folder : folders) {
        if (folder.find(':') != std::string::npos || folder.empty() || folder[0] != '/')
            continue;
        path += (path.empty() ? "" : ":") + folder;
    }
    return path;
}

int RunPlatformCommand(const char* command) {
    // The same environment, but with the platform's PATH and boot volume.
    std::string path = "PATH=" + PlatformCommandPath();
    const char kBootAssignment[] = KIT_BOOT_VARIABLE "=";
    std::string boot = kBootAssignment + BootVolumeFolder();
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; entry++) {
        if (strncmp(*entry, "PATH=", 5) != 0 &&
            strncmp(*entry, kBootAssignment, sizeof kBootAssignment - 1) != 0)
            environment.push_back(*entry);
    }
    environment.push_back(path.data());
    environment.push_back(boot.data());
    environment.push_back(nullptr);

    char shell[] = "sh";
    char flag[] = "-c";
    std::string text = command;
    char* arguments[] = {shell, flag, text.data(), nullptr};

    pid_t child;
    if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, arguments, environment.data()) != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

}  // namespace kit

// The program's system(): platform commands only.
extern "C" int system(const char* command) {
    if (command == nullptr)
        return access("/bin/sh", X_OK) == 0;
    return kit::RunPlatformCommand(command);
}
