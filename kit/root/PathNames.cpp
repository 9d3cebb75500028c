/*
 * Splits a path in one left-to-right scan for slashes, dropping empty pieces.
 */
#include "root/PathNames.h"

namespace kit {

std::vector<std::string> PathNames(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        // After the last piece this is size() + 1, which ends the loop.
        start = end + 1;
    }
    return names;
}

}  // namespace kit
