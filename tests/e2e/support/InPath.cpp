/*
 * Looks a program up by trying each folder of PATH in turn until one holds an executable entry of
 * that name; the check of a whole list stops at its first miss.
 */
#include "InPath.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace e2e {

bool InPath(const std::string& program) {
    const char* path = getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // Empty entries, as "/usr/bin::/bin" has in its middle, are skipped.
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool AllInPath(const std::vector<std::pair<std::string, std::string>>& programs,
               std::string* missing) {
    for (const auto& [program, package] : programs) {
        if (!InPath(program)) {
            if (missing != nullptr)
                *missing = program + " (Debian package " + package + ")";
            return false;
        }
    }
    return true;
}

}  // namespace e2e
