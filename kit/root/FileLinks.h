// Following the links at a file's name without leaving the boot volume.
//
// A file of the volume may be a link; a save replaces the file that the link
// leads to, as the platform would, when it stays inside the volume. Each
// link's folder part is looked up from the volume's folder with
// OpenFolderBeneath, through the folder that holds the link, so that the same
// lookup as for any folder decides where a link may lead.
#ifndef KIT_ROOT_FILE_LINKS_H
#define KIT_ROOT_FILE_LINKS_H

#include <string>

namespace kit {

// A file's place: the folder that holds it, and its name there.
class FilePlace {
public:
    // `folder` stays the caller's.
    FilePlace(int folder, std::string name);
    ~FilePlace();
    FilePlace(const FilePlace&) = delete;
    FilePlace& operator=(const FilePlace&) = delete;

    int Folder() const { return fFolder; }
    const std::string& Name() const { return fName; }

    // Moves to `name` in `folder`, which the place takes over.
    void MoveTo(int folder, std::string name);

private:
    int fFolder;
    std::string fName;
    int fOwned = -1;
};

// Follows the links at `place`, whose folder `beneath` leads to from the
// folder `volume` (names separated by '/'; empty for the volume's own), to the
// file that the last one leads to, which may not exist. Returns 0 with
// `place` there (where it was, when it is no link), or an errno with `place`
// anywhere: EXDEV when a link leads out of `volume` (an absolute link does),
// ENOENT when a link's folder is missing, EISDIR when it leads to a folder,
// ELOOP after too many links, else what a lookup gave.
int FollowFileLinks(int volume, std::string beneath, FilePlace* place);

}  // namespace kit

#endif
