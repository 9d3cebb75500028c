#include "root/MakeFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kit {

int LookUpFolderFollowingLinks(int base, const std::string& path, int flags) {
    return openat(base, path.c_str(), flags | O_DIRECTORY | O_CLOEXEC);
}

int OpenMakingFolders(int base, const std::vector<std::string>& names, int flags,
                      FolderLookup lookup, size_t* failed) {
    *failed = 0;
    if (names.empty())
        return openat(base, ".", flags | O_DIRECTORY | O_CLOEXEC);

    // Each step is looked up from `base` again, so that the lookup alone
    // decides where a path may lead; the folder above is kept only to make
    // the next one in.
    int above = base;
    std::string path;
    for (size_t i = 0; i < names.size(); i++) {
        path += (i == 0 ? "" : "/") + names[i];
        const int stepFlags = i + 1 == names.size() ? flags : O_PATH;
        int fd = lookup(base, path, stepFlags);
        // Someone else may make it meanwhile; that is fine as long as it is a
        // folder that the lookup accepts.
        if (fd < 0 && errno == ENOENT &&
            (mkdirat(above, names[i].c_str(), 0777) == 0 || errno == EEXIST))
            fd = lookup(base, path, stepFlags);
        int error = errno;
        if (above != base)
            close(above);
        if (fd < 0) {
            *failed = i + 1;
            errno = error;
            return -1;
        }
        above = fd;
    }
    return above;
}

}  // namespace kit
