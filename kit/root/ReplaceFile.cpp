// Replacing a file inside an open folder: FileAccess.h's ReplaceFileIn.
#include <FileAccess.h>

#include "root/WriteAll.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// New files beside `name` are named ".<name>.new-<random>".
std::string NewFilePrefix(const std::string& name) {
    return "." + name + ".new-";
}

// Removes the new files that interrupted replacements of `name` left behind.
// A replacement in progress (another process's, on the same volume) holds a
// lock on its new file until it has renamed it: such a file is left alone.
void RemoveLeftovers(int folder, const std::string& name) {
    // A descriptor of its own for reading, so that the folder's stays as it is.
    int copy = dup(folder);
    if (copy < 0)
        return;
    DIR* entries = fdopendir(copy);
    if (entries == nullptr) {
        close(copy);
        return;
    }
    rewinddir(entries);
    const std::string prefix = NewFilePrefix(name);
    while (const dirent* entry = readdir(entries)) {
        if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const int fd =
            openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // Not a file to lock (a link, say): nobody writes through it.
            if (errno == ELOOP)
                unlinkat(folder, entry->d_name, 0);
            continue;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(folder, entry->d_name, 0);
        close(fd);
    }
    closedir(entries);
}

// Creates a new, empty file beside `name` with a name nobody else uses.
int CreateNewFile(int folder, const std::string& name, mode_t mode, std::string* newName) {
    std::random_device random;
    const std::string prefix = NewFilePrefix(name);
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[16];
        snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random()));
        std::string candidate = prefix + suffix;
        // O_EXCL refuses an existing name, a link included.
        int fd = openat(folder, candidate.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            // Held until the file has its final name: see RemoveLeftovers.
            if (flock(fd, LOCK_EX) != 0) {
                const int error = errno;
                unlinkat(folder, candidate.c_str(), 0);
                close(fd);
                errno = error;
                return -1;
            }
            *newName = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

FileStatus ReplaceFileIn(const FolderDescriptor& folder, const std::string& name,
                         std::string_view content) {
    const int dir = folder.Fd();
    const std::string path = folder.PathOf(name);

    // Keep the permission bits of the file being replaced; a link is
    // replaced, not followed.
    struct stat old;
    bool hadFile = false;
    if (fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode))
            return FileStatus::Failure(EISDIR, path);
        hadFile = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        return FileStatus::Failure(errno, path);
    }
    mode_t mode = hadFile ? (old.st_mode & 07777) : 0666;

    std::string newName;
    int fd = CreateNewFile(dir, name, hadFile ? 0600 : mode, &newName);
    if (fd < 0)
        return FileStatus::Failure(errno, path);

    int error = kit::WriteAll(fd, content.data(), content.size());
    if (error == 0 && hadFile && fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    // Renamed while still open, so that the lock covers the file until it
    // has its final name; fsync has reported any write error already.
    if (error == 0 && renameat(dir, newName.c_str(), dir, name.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlinkat(dir, newName.c_str(), 0);
    close(fd);
    if (error != 0)
        return FileStatus::Failure(error, path);

    // Make the rename itself durable. The new content is in place whatever
    // happens here, so a folder that cannot be flushed is not an error.
    fsync(dir);
    // A replacement that was killed part-way leaves its new file behind.
    RemoveLeftovers(dir, name);
    return FileStatus::Success();
}
