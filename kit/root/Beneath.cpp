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

}  // namespace

int OpenFolderBeneathInKernel(int root, const std::string& path, int flags) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
    open_how how = {};
    how.flags = static_cast<unsigned>(flags | O_DIRECTORY | O_CLOEXEC);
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
    (void)flags;
    return Fail(ENOSYS);
#endif
}

int WalkFolderBeneath(int root, const std::string& path, int flags) {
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
        int fd = openat(folders.Top(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            folders.Push(fd);
            continue;
        }
        // A link fails as "not a folder" under O_NOFOLLOW; reading it tells
        // a link from anything else that is not a folder.
        int error = errno;
        if (error != ENOTDIR && error != ELOOP)
            return Fail(error);
        char target[PATH_MAX];
        ssize_t length = readlinkat(folders.Top(), name.c_str(), target, sizeof(target));
        if (length < 0)
            return Fail(errno == EINVAL ? error : errno);
        if (length == static_cast<ssize_t>(sizeof(target)))
            return Fail(ENAMETOOLONG);
        if (++links > kMaxLinks)
            return Fail(ELOOP);
        if (length == 0)
            return Fail(ENOENT);
        if (target[0] == '/')
            return Fail(EXDEV);
        std::deque<std::string> inner =
            SplitNames(std::string(target, static_cast<size_t>(length)));
        names.insert(names.begin(), inner.begin(), inner.end());
    }
    return openat(folders.Top(), ".", flags | O_DIRECTORY | O_CLOEXEC);
}

int OpenFolderBeneath(int root, const std::string& path, int flags) {
    if (!gNoOpenat2.load(std::memory_order_relaxed)) {
        int fd = OpenFolderBeneathInKernel(root, path, flags);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return fd;
        gNoOpenat2.store(true, std::memory_order_relaxed);
    }
    return WalkFolderBeneath(root, path, flags);
}

}  // namespace kit
