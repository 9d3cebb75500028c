// The lock that keeps the clean-up of leftover new files away from the saves
// under way in a folder.
//
// A save holds its folder's lock shared from before it makes its new file
// until that file has its final name or is gone. The clean-up runs only when
// it can take the lock exclusively without waiting: no save is under way in
// the folder then, and every new file there is a leftover. The lock is
// flock(2) on a descriptor of the lock's own, so that other descriptors of
// the folder, in this process too, count as someone else's.
#ifndef KIT_ROOT_FOLDER_LOCK_H
#define KIT_ROOT_FOLDER_LOCK_H

namespace kit {

class FolderLock {
public:
    // Takes the lock of `folder` shared, waiting while a clean-up holds it.
    // Where the folder cannot be opened for reading or locked, nothing is
    // locked: a save goes on without the lock, and nothing is cleaned up.
    explicit FolderLock(int folder);
    // Lets the lock go.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock exclusively if nobody else holds it, without waiting.
    // The shared lock may be gone when this fails.
    bool TryAlone();

private:
    int fFd = -1;
};

}  // namespace kit

#endif
