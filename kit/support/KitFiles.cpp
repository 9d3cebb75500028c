/*
 * Appends the folder to the prefix, which ends in '/', once.
 */
#include "support/KitFiles.h"

#include "support/InstallPrefix.h"

namespace kit {

const std::string& KitFilesFolder() {
    static const std::string folder = InstallPrefix() + KIT_FILES_FOLDER;
    return folder;
}

}  // namespace kit
