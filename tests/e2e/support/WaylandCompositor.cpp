/*
 * Creates the folders a compositor runs in and restricts its runtime folder to the owner,
 * returning the first failure as text.
 */
#include "WaylandCompositor.h"

#include <system_error>

namespace e2e {

std::string MakeCompositorFolders(const std::filesystem::path& folder,
                                  const std::vector<std::string>& others) {
    namespace fs = std::filesystem;
    std::error_code failed;
    fs::create_directories(folder / "run", failed);
    for (const std::string& other : others) {
        // A later successful call would clear the error, so nothing more is made after a failure.
        if (!failed)
            fs::create_directories(folder / other, failed);
    }
    if (!failed)
        fs::permissions(folder / "run", fs::perms::owner_all, fs::perm_options::replace, failed);
    return failed ? failed.message() : "";
}

}  // namespace e2e
