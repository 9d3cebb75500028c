// Opening a folder or a file below a folder without ever resolving outside it.
//
// The kernel does this in one call (openat2 with RESOLVE_BENEATH); where it
// cannot, the same lookup is made one name at a time. Both follow links that
// stay below the starting folder and refuse, with EXDEV, an absolute link or
// a ".." that would climb above it.
#ifndef KIT_ROOT_BENEATH_H
#define KIT_ROOT_BENEATH_H

#include <sys/types.h>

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

// Opens `path` beneath `root` as open(2) would with `flags` and `mode`
// (O_CLOEXEC added), a link at its last name followed too: the file it leads
// to is opened, or made with O_CREAT when missing, as long as it is beneath
// `root`. Errors as OpenFolderBeneath's, and what open gives for the file
// itself (EISDIR for a folder opened to write, ENXIO for a pipe without a
// reader under O_NONBLOCK, ...). Uses the kernel where it can, else
// WalkFileBeneath.
int OpenFileBeneath(int root, const std::string& path, int flags, mode_t mode);

// The kernel's lookup of OpenFileBeneath, and the walk that stands in for it.
int OpenFileBeneathInKernel(int root, const std::string& path, int flags, mode_t mode);
int WalkFileBeneath(int root, const std::string& path, int flags, mode_t mode);

}  // namespace kit

#endif
