// Opening a folder by its names, making the missing ones on the way: the
// kit's only routine that makes folders.
#ifndef KIT_ROOT_MAKE_FOLDERS_H
#define KIT_ROOT_MAKE_FOLDERS_H

#include <string>
#include <vector>

namespace kit {

// How a folder is looked up below `base`: as openat would (links followed
// wherever they lead), or sealed (OpenFolderBeneath). `flags` as for
// OpenFolderBeneath.
using FolderLookup = int (*)(int base, const std::string& path, int flags);

// Looks up `path` below `base` as openat does, links followed.
int LookUpFolderFollowingLinks(int base, const std::string& path, int flags);

// Opens the folder base/names[0]/.../names[n-1] with `flags`, looking each
// step up from `base` with `lookup` and making a missing folder (0777 less
// the umask) inside the one above it. No names opens `base` itself. Returns
// the descriptor, or -1 with errno and, in `failed`, the number of names up
// to and including the one that could not be opened or made.
int OpenMakingFolders(int base, const std::vector<std::string>& names, int flags,
                      FolderLookup lookup, size_t* failed);

}  // namespace kit

#endif
