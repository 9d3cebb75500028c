#include "root/Beneath.h"
#include "root/PathNames.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

namespace kit {

namespace {

// As many links as the kernel follows in one lookup.
const int kMaxLinks = 40;

// Once the kernel said it has no openat2 (or a filter in front of it refused
// it), it is not asked again.
std::atomic<bool> gNoOpenat2{false};

std::deque<std::string> SplitNames(const std::string& path) {
    const std::vector<std::string> names = kit::PathNames(path);
    return std::deque<std::string>(names.begin(), names.end());
}

// The folders of a walk so far, from the starting folder down; each but the
// first is owned.
class FolderStack {
public:
    explicit FolderStack(int root) : fFds{root} {}
    ~FolderStack() {
        for (size_t i = 1; i < fFds.size(); i++)
            close(fFds[i]);
    }
    FolderStack(const FolderStack&) = delete;
    FolderStack& operator=(const FolderStack&) = delete;

    int Top() const { return fFds.back(); }
    bool AtRoot() const { return fFds.size() == 1; }
    void Push(int fd) { fFds.push_back(fd); }
    void Pop() {
        close(fFds.back());
        fFds.pop_back();
    }

private:
    std::vector<int> fFds;
};

int Fail(int error) {
    errno = error;
    return -1;
}

// What a lookup ends with: the folder reached, or a file at the last name.
struct Target {
    bool file;
    int flags;
    mode_t mode;
};

int OpenBeneathInKernel(int root, const std::string& path, const Target& target) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
    open_how how = {};
    how.flags = static_cast<unsigned>(target.flags | O_CLOEXEC | (target.file ? 0 : O_DIRECTORY));
    // openat2 refuses a mode that nothing is made with.
    how.mode = (target.flags & O_CREAT) != 0 ? target.mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (;;) {
        long fd = syscall(SYS_openat2, root, path.c_str(), &how, sizeof(how));
        // EAGAIN: a rename raced with a ".." in the lookup; look again.
        if (fd >= 0 || (errno != EAGAIN && errno != EINTR))
            return static_cast<int>(fd);
    }
#else
    (void)root;
    (void)path;
    (void)target;
    return Fail(ENOSYS);
#endif
}

int WalkBeneath(int root, const std::string& path, const Target& target) {
    // As the kernel: an empty path names nothing, an absolute one leads out.
    if (path.empty())
        return Fail(ENOENT);
    if (path[0] == '/')
        return Fail(EXDEV);
    std::deque<std::string> names = SplitNames(path);
    FolderStack folders(root);
    int links = 0;
    while (!names.empty()) {
        std::string name = std::move(names.front());
        names.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            if (folders.AtRoot())
                return Fail(EXDEV);
            folders.Pop();
            continue;
        }
        // Every name is a folder on the way, but a file's last one.
        const bool last = target.file && names.empty();
        int fd = last ? openat(folders.Top(), name.c_str(), target.flags | O_NOFOLLOW | O_CLOEXEC,
                               target.mode)
                      : openat(folders.Top(), name.c_str(),
                               O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && last)
            return fd;
        if (fd >= 0) {
            folders.Push(fd);
            continue;
        }
        // A link fails as "not a folder", or as a loop, under O_NOFOLLOW;
        // reading it tells a link from anything else.
        int error = errno;
        if (error != ENOTDIR && error != ELOOP)
            return Fail(error);
        char link[PATH_MAX];
        ssize_t length = readlinkat(folders.Top(), name.c_str(), link, sizeof(link));
        if (length < 0)
            return Fail(errno == EINVAL ? error : errno);
        if (length == static_cast<ssize_t>(sizeof(link)))
            return Fail(ENAMETOOLONG);
        if (++links > kMaxLinks)
            return Fail(ELOOP);
        if (length == 0)
            return Fail(ENOENT);
        if (link[0] == '/')
            return Fail(EXDEV);
        std::deque<std::string> inner = SplitNames(std::string(link, static_cast<size_t>(length)));
        names.insert(names.begin(), inner.begin(), inner.end());
    }
    // The path ended at a folder (its last name "." or ".."): a file's
    // flags get what open gives a folder.
    return target.file ? openat(folders.Top(), ".", target.flags | O_CLOEXEC, target.mode)
                       : openat(folders.Top(), ".", target.flags | O_DIRECTORY | O_CLOEXEC);
}

int OpenBeneath(int root, const std::string& path, const Target& target) {
    if (!gNoOpenat2.load(std::memory_order_relaxed)) {
        int fd = OpenBeneathInKernel(root, path, target);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return fd;
        gNoOpenat2.store(true, std::memory_order_relaxed);
    }
    return WalkBeneath(root, path, target);
}

}  // namespace

int OpenFolderBeneathInKernel(int root, const std::string& path, int flags) {
    return OpenBeneathInKernel(root, path, {false, flags, 0});
}

int WalkFolderBeneath(int root, const std::string& path, int flags) {
    return WalkBeneath(root, path, {false, flags, 0});
}

int OpenFolderBeneath(int root, const std::string& path, int flags) {
    return OpenBeneath(root, path, {false, flags, 0});
}

int OpenFileBeneathInKernel(int root, const std::string& path, int flags, mode_t mode) {
    return OpenBeneathInKernel(root, path, {true, flags, mode});
}

int WalkFileBeneath(int root, const std::string& path, int flags, mode_t mode) {
    return WalkBeneath(root, path, {true, flags, mode});
}

int OpenFileBeneath(int root, const std::string& path, int flags, mode_t mode) {
    return OpenBeneath(root, path, {true, flags, mode});
}

}  // namespace kit
