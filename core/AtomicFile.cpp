#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {

std::string ParentFolder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of `content`, going on after short writes and interruptions.
int WriteAll(int fd, const std::string& content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return 0;
}

// New files beside `path` are named ".<name>.new-<random>".
std::string TemporaryPrefix(const std::string& path) {
    return "." + FileName(path) + ".new-";
}

// Removes new files that an interrupted replacement of `path` left behind.
void RemoveLeftovers(const std::string& path) {
    std::string folder = ParentFolder(path);
    std::string prefix = TemporaryPrefix(path);
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = readdir(entries)) {
        if (strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            unlink((folder + "/" + entry->d_name).c_str());
    }
    closedir(entries);
}

// Creates a new, empty file beside `path` with a name nobody else uses.
int CreateTemporaryFile(const std::string& path, mode_t mode, std::string* temporaryPath) {
    std::random_device random;
    std::string prefix = ParentFolder(path) + "/" + TemporaryPrefix(path);
    for (int attempt = 0; attempt < 100; attempt++) {
        char suffix[16];
        snprintf(suffix, sizeof(suffix), "%08x", static_cast<unsigned>(random()));
        std::string candidate = prefix + suffix;
        // O_EXCL refuses an existing name, a link included.
        int fd =
            open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            *temporaryPath = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

FileStatus MakeFolders(const std::string& folder) {
    size_t end = 0;
    while (end != std::string::npos) {
        end = folder.find('/', end + 1);
        std::string prefix = folder.substr(0, end);
        if (prefix.empty())
            continue;
        struct stat info;
        if (stat(prefix.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return FileStatus::Failure(ENOTDIR, prefix);
            continue;
        }
        if (errno != ENOENT)
            return FileStatus::Failure(errno, prefix);
        // Someone else may make it meanwhile; that is fine as long as it is a folder.
        if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return FileStatus::Failure(errno, prefix);
        if (stat(prefix.c_str(), &info) != 0)
            return FileStatus::Failure(errno, prefix);
        if (!S_ISDIR(info.st_mode))
            return FileStatus::Failure(ENOTDIR, prefix);
    }
    return FileStatus::Success();
}

FileStatus ReplaceFile(const std::string& path, const std::string& content) {
    // Keep the permission bits of the file being replaced.
    struct stat old;
    bool hadFile = false;
    if (lstat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return FileStatus::Failure(EISDIR, path);
        hadFile = S_ISREG(old.st_mode);
    } else if (errno != ENOENT) {
        return FileStatus::Failure(errno, path);
    }
    mode_t mode = hadFile ? (old.st_mode & 07777) : 0666;

    std::string temporaryPath;
    int fd = CreateTemporaryFile(path, hadFile ? 0600 : mode, &temporaryPath);
    if (fd < 0)
        return FileStatus::Failure(errno, path);

    int error = WriteAll(fd, content);
    if (error == 0 && hadFile && fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && rename(temporaryPath.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporaryPath.c_str());
        return FileStatus::Failure(error, path);
    }

    // Make the rename itself durable. The new content is in place whatever
    // happens here, so a folder that cannot be flushed is not an error.
    int folder = open(ParentFolder(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    // A replacement that was killed part-way leaves its new file behind.
    RemoveLeftovers(path);
    return FileStatus::Success();
}
