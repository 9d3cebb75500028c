// Opening a folder below another without ever resolving outside it.
//
// The kernel does this in one call (openat2 with RESOLVE_BENEATH); where it
// cannot, the same lookup is made one name at a time. Both follow links that
// stay below the starting folder and refuse, with EXDEV, an absolute link or
// a ".." that would climb above it.
#ifndef KIT_ROOT_BENEATH_H
#define KIT_ROOT_BENEATH_H

#include <string>

namespace kit {

// Opens the folder `path` (names separated by '/', not absolute) beneath the
// folder `root`. `flags` is O_PATH or O_RDONLY; O_DIRECTORY and O_CLOEXEC are
// added. Returns the descriptor, or -1 with errno: EXDEV when the path or a
// link on it leads out of `root`, ELOOP after too many links, else what
// openat gives. Uses the kernel where it can, else WalkFolderBeneath (also
// when a filter refuses openat2 with EPERM: the walk gives the same answer).
int OpenFolderBeneath(int root, const std::string& path, int flags);

// The kernel's lookup: openat2 with RESOLVE_BENEATH. -1 with ENOSYS where the
// kernel does not have openat2.
int OpenFolderBeneathInKernel(int root, const std::string& path, int flags);

// The same lookup, one name at a time: each name is opened with O_NOFOLLOW,
// and a link is read and its target looked up in its place.
int WalkFolderBeneath(int root, const std::string& path, int flags);

}  // namespace kit

#endif
