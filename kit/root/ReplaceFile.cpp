// Replacing a file inside an open folder: FileAccess.h's ReplaceFileIn.
#include <FileAccess.h>

#include "root/FileLinks.h"
#include "root/FolderLock.h"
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
// Called only while no save is under way in the folder (FolderLock.h); a save
// of an earlier version, which locks only its new file, still holds that
// lock: such a file is left alone.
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
        if (fd < 0) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        // Held until the file has its final name, for the clean-up of saves
        // of an earlier version, which looks at this lock alone.
        struct stat made;
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &made) != 0) {
            const int error = errno;
            unlinkat(folder, candidate.c_str(), 0);
            close(fd);
            errno = error;
            return -1;
        }
        // Such a clean-up may have taken the file before it was locked.
        if (made.st_nlink == 0) {
            close(fd);
            continue;
        }
        *newName = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

// Replaces `name` in `folder`, a link at it included (never followed).
// Returns 0 or an errno.
int ReplaceName(int folder, const std::string& name, std::string_view content) {
    // Keep the permission bits of the file being replaced.
    struct stat old;
    bool hadFile = false;
    if (fstatat(folder, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        hadFile = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        return errno;
    }
    mode_t mode = hadFile ? (old.st_mode & 07777) : 0666;

    // From before the new file exists until it has its final name or is gone.
    kit::FolderLock lock(folder);
    std::string newName;
    int fd = CreateNewFile(folder, name, hadFile ? 0600 : mode, &newName);
    if (fd < 0)
        return errno;

    int error = kit::WriteAll(fd, content.data(), content.size());
    if (error == 0 && hadFile && fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    // Renamed while still open, so that the file's lock covers it until it
    // has its final name; fsync has reported any write error already.
    if (error == 0 && renameat(folder, newName.c_str(), folder, name.c_str()) != 0)
        error = errno;
    if (error != 0)
        unlinkat(folder, newName.c_str(), 0);
    close(fd);
    if (error != 0)
        return error;

    // Make the rename itself durable. The new content is in place whatever
    // happens here, so a folder that cannot be flushed is not an error.
    fsync(folder);
    // A replacement that was killed part-way leaves its new file behind.
    if (lock.TryAlone())
        RemoveLeftovers(folder, name);
    return 0;
}

}  // namespace

FileStatus ReplaceFileIn(const FolderDescriptor& folder, const std::string& name,
                         std::string_view content) {
    // In a folder of the volume, a link is followed where it stays inside;
    // elsewhere it is replaced.
    kit::FilePlace place(folder.Fd(), name);
    int error = 0;
    if (folder.fVolume >= 0)
        error = kit::FollowFileLinks(folder.fVolume, folder.fBeneath, &place);
    if (error == 0)
        error = ReplaceName(place.Folder(), place.Name(), content);
    return error == 0 ? FileStatus::Success() : FileStatus::Failure(error, folder.PathOf(name));
}
