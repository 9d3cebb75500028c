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
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace e2e
