/*
 * Joins the prefix, which already ends in '/', and the kit's folder once.
 */
#include "support/KitFiles.h"

#include "support/InstallPrefix.h"

namespace kit {

const std::string& KitFilesFolder() {
    static const std::string folder = InstallPrefix() + "libexec/moravel-kit";
    return folder;
}

}  // namespace kit
