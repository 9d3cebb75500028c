// The one way to the platform's files: open a folder by its path once, then
// work inside it by single names.
//
// OpenVolumeFolder opens a folder of the boot volume, making the missing
// folders on the way. Everything after that happens inside the folder, with
// the POSIX *at() calls on its descriptor (openat with O_NOFOLLOW, renameat,
// unlinkat, fstatat, fdopendir on a dup) and names of one component, or with
// ReplaceFileIn. OpenVolumeFile opens a file to work on in place, its last
// name looked up as every other.
//
// On the platform itself this is the plain file system: the folder is the one
// at the path, and nothing is mapped or sealed.
//
// On a host, "/boot" is a folder of the host (the variable the program's
// build names, else a folder under ${XDG_DATA_HOME:-$HOME/.local/share}; see
// root/BootVolume.h), and it is sealed: no
// path on the volume resolves outside that folder, links included. A link
// whose target stays inside the volume is followed, as the platform would
// follow it; a link that leads out is refused with kLeavesVolume and the
// status names the link. An absolute link counts as leading out, since on the
// host it names the host's files. The path of the folder that stands for the
// volume is the user's choice and is taken as it is, links and all.
#ifndef FILE_ACCESS_H
#define FILE_ACCESS_H

#include <sys/types.h>

#include <cerrno>
#include <string>
#include <string_view>

// The error of a path that leads out of the boot volume.
const int kLeavesVolume = EXDEV;

// The outcome of a file operation: success, or the errno and the path it concerns.
struct FileStatus {
    int error = 0;     // 0 on success, else an errno value
    std::string path;  // the file or folder that failed

    bool Ok() const { return error == 0; }
    // "<path>: <reason>", for the user.
    std::string Describe() const;

    static FileStatus Success() { return {}; }
    static FileStatus Failure(int error, const std::string& path) { return {error, path}; }
};

// An open folder: its descriptor, closed with the object, and the path that
// messages name it by.
class FolderDescriptor {
public:
    FolderDescriptor() = default;
    // Takes over `fd`, an open folder that `path` names. No volume seals it.
    FolderDescriptor(int fd, std::string path);
    ~FolderDescriptor();
    FolderDescriptor(FolderDescriptor&& other) noexcept;
    FolderDescriptor& operator=(FolderDescriptor&& other) noexcept;
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;

    // -1 when nothing is open.
    int Fd() const { return fFd; }
    const std::string& Path() const { return fPath; }
    // The path of `name` inside the folder, for messages.
    std::string PathOf(const std::string& name) const;

private:
    friend FileStatus OpenVolumeFolder(const std::string& path, FolderDescriptor* folder);
    friend FileStatus ReplaceFileIn(const FolderDescriptor& folder, const std::string& name,
                                    std::string_view content);

    int fFd = -1;
    std::string fPath;
    // The folder of the volume that seals this one in (-1 when none), and the
    // names that lead from it to this one: where the links in it are looked up.
    int fVolume = -1;
    std::string fBeneath;
};

// Opens the folder at `path`, an absolute path on the boot volume
// ("/boot/home/config"), after making each missing folder on the way. On
// failure the status names the first folder on the way that could not be
// opened or made (EINVAL and `path` itself when it is not on the volume).
FileStatus OpenVolumeFolder(const std::string& path, FolderDescriptor* folder);

// Opens the file at `path`, an absolute path on the boot volume, with open's
// `flags` and `mode` (O_CLOEXEC is added), after making each missing folder on
// the way as OpenVolumeFolder does. A link at the file's name is followed
// like any other: the file it leads to inside the volume is opened (or made,
// under O_CREAT), and one that leads out is refused with kLeavesVolume. On
// success `*fd` is the caller's to close; `*hostPath` is the path that
// messages name the file by (set on failure too, when the folders could be
// opened). On failure the status names the folder, as OpenVolumeFolder's,
// or the file.
FileStatus OpenVolumeFile(const std::string& path, int flags, mode_t mode, int* fd,
                          std::string* hostPath);

// Replaces the file `name` in `folder` with `content`, so that a crash or a
// failure at any moment leaves either the old file or the complete new one:
// the content goes to a new file beside it, ".<name>.new-<random>" (created
// exclusively, never through a link), is flushed, and is renamed over
// `name`; then the folder is flushed. The new file keeps the permission bits
// of a regular file it replaces.
//
// In a folder of the volume, a link at `name` follows the volume's rule: when
// it stays inside, the file it leads to is replaced the same way, in that
// file's own folder, and the link stays (a link to nothing makes the file);
// when it leads out, nothing is written and the status is kLeavesVolume. In a
// folder the caller opened, a link at `name` is replaced, never followed. On
// failure the old file is untouched, the new file is removed and the status
// names `name` in the folder.
//
// Replacements from other processes may run at the same time. Each holds a
// shared flock(2) of the folder it writes in, from before its new file exists
// until that file has its final name or is gone, and an exclusive flock of
// the new file. After a success, the new files that interrupted replacements
// of the same file left behind are removed, but only when the folder's lock
// can be taken exclusively at once (no replacement is under way in it), and
// of those only the ones whose own lock can be taken too.
FileStatus ReplaceFileIn(const FolderDescriptor& folder, const std::string& name,
                         std::string_view content);

#endif
