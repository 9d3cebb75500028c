#include "support/KitFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace kit {

std::string InstalledKitFolderWith(const char* file) {
    char exe[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0)
        return "";
    exe[length] = '\0';
    std::string folder(exe);
    folder = folder.substr(0, folder.find_last_of('/')) + "/../libexec/moravel-kit";
    struct stat info;
    if (stat((folder + "/" + file).c_str(), &info) != 0)
        return "";
    return folder;
}

}  // namespace kit
