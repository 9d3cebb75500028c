// The host's side of FileAccess.h: the boot volume's folder, sealed.
#include <FileAccess.h>

#include "root/Beneath.h"
#include "root/PathNames.h"
#include "root/BootVolume.h"
#include "root/MakeFolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// `first`, then the first `count` of `names`, joined by slashes.
std::string JoinPath(std::string first, const std::vector<std::string>& names, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (!first.empty() && first.back() != '/')
            first += '/';
        first += names[i];
    }
    return first;
}

}  // namespace

std::string FileStatus::Describe() const {
    if (Ok())
        return path.empty() ? "done" : path + ": done";
    if (error == kLeavesVolume)
        return path + ": is a link that leads out of the boot volume; it is not followed";
    return path + ": " + strerror(error);
}

FolderDescriptor::FolderDescriptor(int fd, std::string path) : fFd(fd), fPath(std::move(path)) {}

FolderDescriptor::~FolderDescriptor() {
    if (fFd >= 0)
        close(fFd);
    if (fVolume >= 0)
        close(fVolume);
}

FolderDescriptor::FolderDescriptor(FolderDescriptor&& other) noexcept
    : fFd(std::exchange(other.fFd, -1)),
      fPath(std::move(other.fPath)),
      fVolume(std::exchange(other.fVolume, -1)),
      fBeneath(std::move(other.fBeneath)) {}

FolderDescriptor& FolderDescriptor::operator=(FolderDescriptor&& other) noexcept {
    if (this != &other) {
        if (fFd >= 0)
            close(fFd);
        if (fVolume >= 0)
            close(fVolume);
        fFd = std::exchange(other.fFd, -1);
        fPath = std::move(other.fPath);
        fVolume = std::exchange(other.fVolume, -1);
        fBeneath = std::move(other.fBeneath);
    }
    return *this;
}

std::string FolderDescriptor::PathOf(const std::string& name) const {
    if (fPath.empty())
        return name;
    return fPath.back() == '/' ? fPath + name : fPath + "/" + name;
}

namespace {

// Opens the volume's own folder, made if missing; its path is the user's
// choice and is taken as it is, links and all.
FileStatus OpenVolumeRoot(int* root, std::string* volume) {
    *volume = kit::BootVolumeFolder();
    const std::vector<std::string> volumeNames = kit::PathNames(*volume);
    const bool absolute = !volume->empty() && (*volume)[0] == '/';
    int top = absolute ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
    if (top == -1)
        return FileStatus::Failure(errno, "/");
    size_t failed = 0;
    *root =
        kit::OpenMakingFolders(top, volumeNames, O_PATH, kit::LookUpFolderFollowingLinks, &failed);
    int error = errno;
    if (top != AT_FDCWD)
        close(top);
    if (*root < 0)
        return FileStatus::Failure(error, JoinPath(absolute ? "/" : "", volumeNames, failed));
    return FileStatus::Success();
}

// Splits the volume path `path` into its names and opens the volume's folder.
FileStatus OpenVolumePath(const std::string& path, std::vector<std::string>* names, int* root,
                          std::string* volume) {
    if (kit::BootVolumeNames(path, names) != 0)
        return FileStatus::Failure(EINVAL, path);
    return OpenVolumeRoot(root, volume);
}

}  // namespace

FileStatus OpenVolumeFolder(const std::string& path, FolderDescriptor* folder) {
    std::vector<std::string> names;
    int root = -1;
    std::string volume;
    FileStatus status = OpenVolumePath(path, &names, &root, &volume);
    if (!status.Ok())
        return status;

    // Below it, nothing leads out.
    size_t failed = 0;
    int fd = kit::OpenMakingFolders(root, names, O_RDONLY, kit::OpenFolderBeneath, &failed);
    int error = errno;
    if (fd < 0) {
        close(root);
        return FileStatus::Failure(error, JoinPath(volume, names, failed));
    }
    *folder = FolderDescriptor(fd, JoinPath(volume, names, names.size()));
    // Kept, so that links in the folder are looked up beneath the volume too.
    folder->fVolume = root;
    folder->fBeneath = JoinPath("", names, names.size());
    return FileStatus::Success();
}

FileStatus OpenVolumeFile(const std::string& path, int flags, mode_t mode, int* fd,
                          std::string* hostPath) {
    *fd = -1;
    std::vector<std::string> names;
    int root = -1;
    std::string volume;
    FileStatus status = OpenVolumePath(path, &names, &root, &volume);
    if (!status.Ok())
        return status;
    if (names.empty()) {
        close(root);
        return FileStatus::Failure(EINVAL, path);
    }

    // The folders first, so that a link out on the way is named as
    // OpenVolumeFolder names it; then the file, looked up from the volume
    // again, since a link at its name may lead anywhere inside.
    size_t failed = 0;
    int folder =
        kit::OpenMakingFolders(root, std::vector<std::string>(names.begin(), names.end() - 1),
                               O_PATH, kit::OpenFolderBeneath, &failed);
    if (folder < 0) {
        int error = errno;
        close(root);
        return FileStatus::Failure(error, JoinPath(volume, names, failed));
    }
    close(folder);
    *hostPath = JoinPath(volume, names, names.size());
    *fd = kit::OpenFileBeneath(root, JoinPath("", names, names.size()), flags, mode);
    int error = errno;
    close(root);
    if (*fd < 0)
        return FileStatus::Failure(error, *hostPath);
    return FileStatus::Success();
}
