// A path's names, the pieces between its slashes.
#ifndef KIT_ROOT_PATH_NAMES_H
#define KIT_ROOT_PATH_NAMES_H

#include <string>
#include <vector>

namespace kit {

// The non-empty names of `path`, in order ("/a//b/" -> {"a", "b"}). "." and
// ".." are names like any other here.
std::vector<std::string> PathNames(const std::string& path);

}  // namespace kit

#endif
