#include "root/FileLinks.h"

#include "root/Beneath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

namespace kit {

namespace {

// As many links as the kernel follows in one lookup.
const int kMaxLinks = 40;

// `path` below `folder`, both relative to the volume.
std::string Below(const std::string& folder, const std::string& path) {
    if (folder.empty())
        return path;
    if (path.empty())
        return folder;
    return folder + "/" + path;
}

}  // namespace

FilePlace::FilePlace(int folder, std::string name) : fFolder(folder), fName(std::move(name)) {}

FilePlace::~FilePlace() {
    if (fOwned >= 0)
        close(fOwned);
}

void FilePlace::MoveTo(int folder, std::string name) {
    if (fOwned >= 0)
        close(fOwned);
    fFolder = fOwned = folder;
    fName = std::move(name);
}

int FollowFileLinks(int volume, std::string beneath, FilePlace* place) {
    for (int links = 0;; links++) {
        char target[PATH_MAX];
        const ssize_t length =
            readlinkat(place->Folder(), place->Name().c_str(), target, sizeof(target));
        // Not a link (EINVAL), or nothing at all: this is the file.
        if (length < 0)
            return errno == EINVAL || errno == ENOENT ? 0 : errno;
        if (length == static_cast<ssize_t>(sizeof(target)))
            return ENAMETOOLONG;
        if (links == kMaxLinks)
            return ELOOP;
        const std::string text(target, static_cast<size_t>(length));
        if (text.empty())
            return ENOENT;
        if (text[0] == '/')
            return EXDEV;

        const size_t slash = text.find_last_of('/');
        std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
        std::string folder =
            Below(beneath, slash == std::string::npos ? "" : text.substr(0, slash));
        // "x/", "." and ".." name folders: the lookup says where they lead.
        const bool folderItself = name.empty() || name == "." || name == "..";
        if (folderItself)
            folder = Below(beneath, text);
        const int fd = OpenFolderBeneath(volume, folder.empty() ? "." : folder, O_RDONLY);
        if (fd < 0)
            return errno;
        if (folderItself) {
            close(fd);
            return EISDIR;
        }
        place->MoveTo(fd, std::move(name));
        beneath = std::move(folder);
    }
}

}  // namespace kit
